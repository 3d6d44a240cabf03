/*
 * Does two separate jobs at start: it counts starts to decide when the rate-us popup appears, and
 * it logs the time since the first recorded run. Both keep their state in the settings store.
 * RateUs opens the store page and then writes the mark that ends the counting and the popups on
 * later starts.
 */
#include "services/popups/PopupHandler_Zel.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Device.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "services/popups/TemplateGuard.h"

namespace {

// Expects n to be zero or more: -5 would come out as "0-5", which is why the caller takes the
// absolute value first.
std::string two_digits(int64_t n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string local_text(engine::SystemTime when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
  return out;
}

}  // namespace

// Gives [-][days.]hh:mm:ss, leaving the day part out when it is zero. A span of 93784 s is 1 day,
// 2 h, 3 min and 4 s, so "1.02:03:04"; -65 s gives "-00:01:05".
std::string PopupHandler_Zel::time_span_text(engine::SystemTime from, engine::SystemTime to) {
  using namespace std::chrono;
  // The cast drops fractions of a second towards zero, so a span of -0.5 s prints as "00:00:00"
  // with no sign.
  const int64_t total = duration_cast<seconds>(to - from).count();
  const int64_t s = std::llabs(total);
  const int64_t days = s / 86400;
  std::string out = total < 0 ? "-" : "";
  if (days) out += std::to_string(days) + ".";
  return out + two_digits(s / 3600 % 24) + ":" + two_digits(s / 60 % 60) + ":" + two_digits(s % 60);
}

void PopupHandler_Zel::start() {
  const std::string where = operation_location("PopupHandler_Zel", "Start");
  run_guarded(game(), where, [&] { schedule_rate_us(); });
  // Runs under a guard of its own, so that trouble with the popup is kept apart from the date log.
  run_guarded(game(), where, [&] { log_first_run_date(); });
}

void PopupHandler_Zel::schedule_rate_us() {
  engine::SettingsStore& store = game().settings();
  // Once the rating mark is 1, starts are no longer counted either.
  if (store.get_int(settings_keys::kAppRate) == 1) return;
  ratePopupCount =
      store.get_int(settings_keys::kRatePopupCount, settings_keys::kRatePopupCountDefault);
  // Counted before the popup is shown: a popup missing from the scene must not keep every later
  // start on the same count.
  if (ratePopupCount < INT32_MAX) store.set_int(settings_keys::kRatePopupCount, ratePopupCount + 1);
  // Tests the count as it was loaded, not the increased one just stored. A loaded 0 passes too,
  // since 0 leaves no remainder. At INT32_MAX the stored count stays put instead of overflowing.
  if (ratePopupCount % kEveryNthStart == 0) rateUsPopUp->set_active(true);
}

void PopupHandler_Zel::log_first_run_date() {
  engine::SettingsStore& store = game().settings();
  const engine::SystemTime now = game().wall_clock().now();
  if (!store.has_key(settings_keys::kStartDate))
    store.set_string(settings_keys::kStartDate, engine::encode_local_date_text(now));
  // Read back even when it was written just above, so the first run takes the same decoding path
  // as later ones.
  const std::string stored = store.get_string(settings_keys::kStartDate);
  const auto first = engine::decode_date_text(stored);
  if (!first) {
    // Another writer's value is left as it is: it may still mean something to that writer.
    game().log().warning("PopupHandler_Zel: stored StartDate \"" + stored +
                         "\" is not a date; no days since the first run");
    return;
  }
  oldDate = *first;
  currentDate = now;
  game().log().info("oldDate: " + local_text(oldDate));
  game().log().info("Date : " + local_text(currentDate));
  const auto days = static_cast<int64_t>(engine::days_between(oldDate, currentDate));
  game().log().info("Difference: " + time_span_text(oldDate, currentDate) +
                    " : Days : " + std::to_string(days));
}

void PopupHandler_Zel::RateUs() {
  run_guarded(game(), operation_location("PopupHandler_Zel", "RateUs"), [&] {
    const engine::DeviceInfo& device = game().device().info();
    switch (device.kind) {
      case engine::PlatformKind::Android:
      case engine::PlatformKind::WindowsEditor:
      case engine::PlatformKind::OSXEditor:
        // These platforms build the address from the running app's own package id and need no ad
        // manager, unlike the remaining case.
        game().links().open(AssignAdIds_Zel::kStoreDetailsLink + device.package_id);
        break;
      case engine::PlatformKind::Other: {
        AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
        // The throw skips the mark below, so a player who was shown no page can still be asked
        // again.
        if (!ads) throw std::runtime_error("no AssignAdIds_Zel to take the rates_us link from");
        game().links().open(ads->rates_us);
        break;
      }
    }
    // Records that the link was handed over for opening, not that a rating was given; nothing here
    // learns the outcome.
    game().settings().set_int(settings_keys::kAppRate, 1);
  });
}

void PopupHandler_Zel::register_type(engine::TypeRegistry& types) {
  types.add<PopupHandler_Zel>("PopupHandler_Zel")
      .field("rateUsPopUp", &PopupHandler_Zel::rateUsPopUp)
      .op("RateUs", &PopupHandler_Zel::RateUs);
}
