// The easing curves that tween requests name by code, and the loop modes stored beside them.
// Pure functions: a curve maps progress 0..1 to a value between a start and an end, nothing more,
// so the tween runner, the shake service and tests all share one definition of each curve.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The 33 easing codes, numbered as scene data stores them. Do not reorder: the numbers are data.
enum class Ease : int {
  InQuad = 0,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  Linear,
  Spring,
  InBounce,
  OutBounce,
  InOutBounce,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  Punch
};
inline constexpr int kEaseCount = 33;

// Loop codes as scene data stores them. PingPong plays forward, then backward, and so on.
enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };

// The value at progress t between start and end, in the classic Penner "value at t" form.
// t is clamped to [0, 1]; NaN counts as 0. At t = 0 every curve gives exactly `start`; at t = 1
// every curve gives exactly `end` except Punch, which gives `start` again: punch shakes towards
// `end` with a decaying wave (amplitude end - start) and settles back where it began.
// Back, Elastic, Spring and Punch overshoot the [start, end] range on the way.
// A code outside the table (see ease_valid) is evaluated as Linear rather than read out of bounds.
float ease_value(Ease e, float start, float end, float t);

// "easeInQuad" ... "easeInOutElastic", "linear", "spring", "punch"; "" for a code outside the
// table.
const char* ease_name(Ease e);

// The inverse of ease_name. Letter case is ignored, so "easeoutbounce" is accepted too.
std::optional<Ease> ease_from_name(std::string_view name);

// True for 0 .. kEaseCount - 1: the codes that scene data may hold.
bool ease_valid(int code);

}  // namespace engine
