// Play2: the runner's ad break, every 35 s of game time from 35 s after it starts. A break shows
// Panel, replays the fade on `black` and holds the world still for 2 s (the scrolling sections,
// the section template, the robot's animation and its input component); then it lets the world
// go and asks the ad manager for a JustStatic interstitial. Game time drives it, so a paused run
// gets no break, and the runner removes it at game over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Play2 : public engine::Component {
 public:
  static constexpr float kInterval = 35;
  static constexpr float kCoverTime = 2;
  // Found by name: the runner's module comes after this one.
  static constexpr const char* kInputType = "InputDownController";

  engine::Ref<engine::Object> black;
  engine::Ref<engine::Object> Panel;
  engine::Ref<engine::Object> container;
  engine::Ref<engine::Object> robot;
  engine::Ref<engine::Object> parent;

  void start() override;
  void on_destroy() override;
  // Starts a break; repeated every kInterval seconds.
  void PlayAds1();
  // Ends a break with the interstitial; scheduled kCoverTime after PlayAds1.
  void PlayNow1();

  bool in_break() const { return in_break_; }

  static void register_type(engine::TypeRegistry& types);

 private:
  // Freezes (false) or releases (true) the world, piece by piece: a piece the scene lacks is
  // reported and skipped, so a break never leaves the rest of the world standing still.
  void set_world_running(bool on);

  bool in_break_ = false;
};
