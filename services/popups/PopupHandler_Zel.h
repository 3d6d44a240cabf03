// PopupHandler_Zel: the rate-us scheduler of the main menu. Each start of the component counts
// one more in "ratePopupCount" until the player has rated ("AppRate" 1), and shows the rate-us
// popup on the 3rd, 6th, 9th ... start; it also stores the first-run "StartDate" and logs the
// days since. `RateUs` opens the store page and ends the schedule.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/DateBinary.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class PopupHandler_Zel : public engine::Component {
 public:
  static constexpr int32_t kEveryNthStart = 3;

  engine::Ref<engine::Object> rateUsPopUp;
  // The count read at the last start.
  int32_t ratePopupCount = 0;
  engine::SystemTime currentDate{};
  engine::SystemTime oldDate{};

  void start() override;
  void RateUs();

  // "1.02:03:04" for a day, two hours, three minutes and four seconds; "-00:00:05" before.
  static std::string time_span_text(engine::SystemTime from, engine::SystemTime to);

  static void register_type(engine::TypeRegistry& types);

 private:
  void schedule_rate_us();
  void log_first_run_date();
};
