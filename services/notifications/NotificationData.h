// What SendNotificationScript schedules: a title, a body and the delay from the moment of
// scheduling, as the scene data writes them ({"Title", "Discription", "NotificationTime":
// {"Days", "Hours", "Minutes", "Seconds"}}).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

struct TimeToFire {
  int32_t Days = 0;
  int32_t Hours = 0;
  int32_t Minutes = 0;
  int32_t Seconds = 0;

  // All four parts added together; a negative total is due at once.
  double total_seconds() const;
};

struct NotificationData {
  std::string Title;
  std::string Discription;
  TimeToFire NotificationTime;
};

namespace engine {

template <>
struct FieldCodec<TimeToFire> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string detail(const TypeRegistry&) {
    return "TimeToFire {Days, Hours, Minutes, Seconds}";
  }
  static void read(TimeToFire& m, const nlohmann::json& j, LoadContext& ctx, const void*);
  static void copy(TimeToFire& d, const TimeToFire& s, const CloneMap&) { d = s; }
  static void write(const TimeToFire& m, nlohmann::json& out);
};

template <>
struct FieldCodec<NotificationData> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string detail(const TypeRegistry&) {
    return "NotificationData {Title, Discription, NotificationTime}";
  }
  static void read(NotificationData& m, const nlohmann::json& j, LoadContext& ctx, const void*);
  static void copy(NotificationData& d, const NotificationData& s, const CloneMap&) { d = s; }
  static void write(const NotificationData& m, nlohmann::json& out);
};

}  // namespace engine
