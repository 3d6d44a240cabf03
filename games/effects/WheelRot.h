// WheelRot: the wheel show. Between StartWheel and StopWheel the first three wheels turn at 80
// degrees a second of frame time; Shake shakes the body for ever, fades the bar in and starts
// TextAnim, which drops the texts in one by one and then the road.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class TypeRegistry;
}  // namespace engine

class WheelRot : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 80;
  static constexpr int kWheels = 3;
  static constexpr float kTextsAfter = 0.4f;
  static constexpr float kTextDrop = 0.15f;
  static constexpr float kTextGap = 0.13f;
  static constexpr float kRoadDrop = 0.4f;
  static constexpr float kRoadY = -50;

  std::vector<engine::Ref<engine::Object>> AllWheels;
  engine::Ref<engine::Object> Body;
  engine::Ref<engine::RectTransform> Road;
  std::vector<engine::Ref<engine::RectTransform>> AllText;
  engine::Ref<engine::Image> Bar;

  void update() override;
  void StartWheel() { Run = true; }
  void StopWheel() { Run = false; }
  void Shake();
  engine::Routine<> TextAnim();

  bool running() const { return Run; }

  static void register_type(engine::TypeRegistry& types);

 private:
  bool Run = false;
};
