/*
 * Converts notification entries between scene JSON and their structs, and turns a delay into
 * seconds. A read first checks the key names, then fills a fresh default object member by member
 * and assigns it last; the nested delay goes through its own codec in both directions.
 */
#include "services/notifications/NotificationData.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

double TimeToFire::total_seconds() const {
  // The floating-point factors keep a large day count from overflowing 32-bit arithmetic. One day,
  // two hours and 30 minutes give 86400 + 7200 + 1800 = 95400.
  const double total = 86400.0 * Days + 3600.0 * Hours + 60.0 * Minutes + Seconds;
  return total < 0 ? 0 : total;
}

namespace engine {

namespace {

// Every key of `j` must be one of `keys`: a misspelt "Discription" would otherwise pass as an
// empty body.
void check_keys(const nlohmann::json& j, std::initializer_list<const char*> keys,
                const char* what) {
  if (!j.is_object()) throw FieldError(std::string("expected ") + what);
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) throw FieldError("unknown key '" + key + "' (expected " + what + ")");
  }
}

template <class M>
void read_member(M& m, const nlohmann::json& j, const char* key, LoadContext& ctx) {
  // An absent key is no error: the member keeps its default, 0 or an empty text.
  if (!j.contains(key)) return;
  try {
    FieldCodec<M>::read(m, j.at(key), ctx, nullptr);
  } catch (const FieldError& e) {
    // Each level puts its key in front, so a bad hour count reads "NotificationTime: Hours: ..."
    // by the time it leaves the outer read.
    throw FieldError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

void FieldCodec<TimeToFire>::read(TimeToFire& m, const nlohmann::json& j, LoadContext& ctx,
                                  const void*) {
  check_keys(j, {"Days", "Hours", "Minutes", "Seconds"}, "{Days, Hours, Minutes, Seconds}");
  TimeToFire out;
  read_member(out.Days, j, "Days", ctx);
  read_member(out.Hours, j, "Hours", ctx);
  read_member(out.Minutes, j, "Minutes", ctx);
  read_member(out.Seconds, j, "Seconds", ctx);
  // Reached only when every member was read, so a failed read leaves m as it was.
  m = out;
}

void FieldCodec<TimeToFire>::write(const TimeToFire& m, nlohmann::json& out) {
  out = {{"Days", m.Days}, {"Hours", m.Hours}, {"Minutes", m.Minutes}, {"Seconds", m.Seconds}};
}

void FieldCodec<NotificationData>::read(NotificationData& m, const nlohmann::json& j,
                                        LoadContext& ctx, const void*) {
  check_keys(j, {"Title", "Discription", "NotificationTime"},
             "{Title, Discription, NotificationTime}");
  NotificationData out;
  read_member(out.Title, j, "Title", ctx);
  read_member(out.Discription, j, "Discription", ctx);
  read_member(out.NotificationTime, j, "NotificationTime", ctx);
  m = std::move(out);
}

void FieldCodec<NotificationData>::write(const NotificationData& m, nlohmann::json& out) {
  out = {{"Title", m.Title}, {"Discription", m.Discription}};
  // Has to follow the assignment above, which replaces the whole of out; indexing then adds the
  // third key.
  FieldCodec<TimeToFire>::write(m.NotificationTime, out["NotificationTime"]);
}

}  // namespace engine
