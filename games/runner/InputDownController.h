// InputDownController: the robot. Each frame it flies the robot while the finger is held (the
// velocity is reset before every push, so the climb never speeds up) and turns it upright; its
// trigger contacts take coins ("Finish") and hurdles ("hurdle"), which cost a life and, from six
// coins up, four coins. The fifth hurdle ends the run. The coin total is stored at every change.
// The in-game hint (`panel`) goes when the finger is first lifted after a flight.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Object;
class ParticleSystem;
class Rigidbody2D;
class Text;
class TypeRegistry;
}  // namespace engine

class InputDownController : public engine::Component {
 public:
  static constexpr int kLives = 5;
  // A hurdle only costs coins while the player holds at least this many.
  static constexpr int kCostlyFrom = 6;
  static constexpr int kHurdleCost = 4;
  static constexpr float kUprightTime = 0.5f;

  float upForce = 0;
  float _time = 0.01f;
  engine::Ref<engine::Rigidbody2D> player;
  engine::Ref<engine::Object> fire;
  engine::Ref<engine::ParticleSystem> star;
  engine::Ref<engine::ParticleSystem> Coinstar;
  engine::Ref<engine::Text> Scoretext;
  int ScoreCount = 0;
  std::vector<engine::Ref<engine::Object>> life;
  int LifeCount = 0;
  engine::Ref<engine::Object> gameover;
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Object> ads;
  engine::Ref<engine::ParticleSystem> electricity;
  engine::Ref<engine::AudioSource> sparkle;
  engine::Ref<engine::AudioSource> coin;

  void start() override;
  void update() override;
  void on_trigger_enter_2d(engine::Object& other) override;

  static void register_type(engine::TypeRegistry& types);

 private:
  void flight_step();
  void hit_hurdle(engine::Object& hurdle);
  void take_coin(engine::Object& coin_object);
  void game_over();
  // Stores the coin total and shows the stored value read back.
  void store_score(const char* operation);
  // Shows `value` in `Scoretext`; a scene without the text says so once.
  void show_score(int32_t value, const char* operation);
  // A scene set up without a piece would repeat the same error every frame or every coin: each
  // kind of failure is reported the first time only.
  void report_once(bool& reported, const char* operation, std::exception_ptr error);

  bool flown_ = false;
  bool hint_gone_ = false;
  bool flight_reported_ = false;
  bool text_reported_ = false;
};
