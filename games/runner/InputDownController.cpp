/*
 * Flies the runner's robot and keeps its lives and coins. Each frame turns the touch area's held
 * flag into lift, flame and an upright turn, while trigger contacts become hurdle hits or
 * collected coins. ScoreCount is loaded from the settings at the start and written back with each
 * change, so the balance carries over between runs. Losing the last life clears the run flag that
 * the flight step reads, which ends the lift.
 */
#include "games/runner/InputDownController.h"

#include <stdexcept>
#include <string>

#include "common/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "games/runner/Create_run.h"
#include "games/runner/RunMain_Controller.h"
#include "shell/settings/Coins.h"
#include "shell/tweens/Play2.h"
#include "shell/tweens/Translate.h"

namespace {

// The first child of the hurdle's child `i`: the picture that goes when the hurdle is hit.
engine::Object& hurdle_picture(engine::Object& hurdle, std::size_t i) {
  // The index is checked before child(i) is called, so a hurdle built with too few children gives
  // an error with its path.
  engine::Object* part = i < hurdle.child_count() ? hurdle.child(i) : nullptr;
  if (!part || part->child_count() == 0)
    throw std::runtime_error("hurdle " + hurdle.path() + " needs two children with a child each");
  return *part->child(0);
}

}  // namespace

void InputDownController::start() {
  // LifeCount, player and ScoreCount are registered fields too, but whatever the scene data gives
  // them is replaced here.
  LifeCount = 0;
  player = object().get_component<engine::Rigidbody2D>();
  // The balance first: a scene without its text must still count on from the stored coins.
  ScoreCount = game().settings().get_int(settings_keys::kHighsSore, 0);
  show_score(ScoreCount, "start");
}

void InputDownController::update() {
  // Only a missing reference is caught, and the step is tried again next frame, so flight begins
  // as soon as the reference is there. Other exceptions pass through.
  try {
    flight_step();
  } catch (const engine::MissingReference&) {
    report_once(flight_reported_, "update", std::current_exception());
  }
}

void InputDownController::report_once(bool& reported, const char* operation,
                                      std::exception_ptr error) {
  // The caller passes the flag, one per kind of problem, so a report about flight does not silence
  // the one about the score text.
  if (reported) return;
  reported = true;
  game().report(this, operation, error);
}

void InputDownController::flight_step() {
  const bool held = Create_run::current().isrun;
  const bool running = RunMain_Controller::of(game()).IsContainer;
  // A finger held outside a run skips everything below, the flame and the upright turn included;
  // without a finger the rest still runs.
  if (held && !running) return;
  if (held) {
    flown_ = true;
    // Speed is cleared before the push, so each held frame lifts from rest: a fast fall does not
    // weaken the lift and a long hold does not build up speed.
    player->set_velocity({0, 0});
    player->add_force({0, upForce * _time});
    fire->set_active(true);
  } else {
    fire->set_active(false);
    // The first lift after a flight: the child knows how to fly, the hint has done its work.
    if (flown_ && !hint_gone_) {
      hint_gone_ = true;
      panel->set_active(false);
    }
  }
  // Repeated every frame on purpose: the tween service drops it while the same one runs.
  engine::TweenRequest upright{.operation = engine::TweenOperation::RotateTo,
                               .x = 0,
                               .y = 0,
                               .z = 0,
                               .time = kUprightTime,
                               .ease = engine::Ease::Linear};
  game().require<engine::Tweens>().start(object(), upright);
}

void InputDownController::on_trigger_enter_2d(engine::Object& other) {
  if (other.tag() == "hurdle")
    hit_hurdle(other);
  else if (other.tag() == "Finish")
    take_coin(other);
}

void InputDownController::hit_hurdle(engine::Object& hurdle) {
  auto* box = hurdle.get_component<engine::BoxCollider2D>();
  if (!box) throw std::runtime_error("hurdle " + hurdle.path() + " has no BoxCollider2D");
  // Switched off first, so the same hurdle cannot cost a second life while the robot passes
  // through it.
  box->set_enabled(false);
  hurdle_picture(hurdle, 0).set_active(false);
  hurdle_picture(hurdle, 1).set_active(false);
  electricity->play();
  sparkle->play();
  // LifeCount is both the number of hits and the index of the next life to hide: the first hit
  // hides life 0 and makes it 1. Once it equals kLives the block is skipped, so game_over runs
  // once, though a later hit still plays its effects and can cost coins.
  if (LifeCount <= kLives - 1) {
    engine::ref_at(life, static_cast<std::size_t>(LifeCount), "life").set_active(false);
    ++LifeCount;
    if (LifeCount == kLives) game_over();
  }
  Coinstar->play();
  // Below kCostlyFrom a hit costs a life but no coins, and nothing is stored.
  if (ScoreCount >= kCostlyFrom) {
    ScoreCount = coins::changed_balance(ScoreCount, -kHurdleCost);
    store_score("OnTriggerEnter2D");
  }
}

void InputDownController::take_coin(engine::Object& coin_object) {
  coin_object.set_active(false);
  // The one star effect is moved to wherever the coin was, so it serves every coin.
  star->object().set_position(coin_object.position());
  star->play();
  ScoreCount = coins::changed_balance(ScoreCount, 1);
  store_score("OnTriggerEnter2D");
  coin->play();
}

void InputDownController::store_score(const char* operation) {
  engine::SettingsStore& store = game().settings();
  store.set_int(settings_keys::kHighsSore, ScoreCount);
  // The text shows the value read back from the store, not the one just computed.
  show_score(store.get_int(settings_keys::kHighsSore, 0), operation);
}

void InputDownController::show_score(int32_t value, const char* operation) {
  // A missing text is reported and not thrown, so the caller goes on; in take_coin the sound still
  // plays after this.
  if (engine::Text* text = Scoretext.get()) {
    text->set_text(std::to_string(value));
    return;
  }
  // Every coin would say it again; the count itself goes on without the text.
  report_once(text_reported_, operation,
              std::make_exception_ptr(engine::MissingReference("Scoretext")));
}

void InputDownController::game_over() {
  // The animator is looked up before the run is stopped, so a robot without one throws with the
  // sections and the run flag untouched.
  engine::Object* body = object().child_count() > 0 ? object().child(0) : nullptr;
  auto* animator = body ? body->get_component<engine::Animator>() : nullptr;
  if (!animator) throw engine::MissingReference("Animator on the robot's first child");
  animator->set_trigger("IsDead");
  // Only the Translate component is destroyed; the section itself stays in the scene.
  for (engine::Object* section : game().world().find_all_with_tag("container"))
    if (auto* mover = section->get_component<Translate>()) game().world().destroy(*mover);
  RunMain_Controller::of(game()).IsContainer = false;
  // Must be done here: with the run flag now false, a finger still held makes flight_step return
  // before it reaches the flame.
  fire->set_active(false);
  gameover->set_active(true);
  panel->set_active(false);
  // The Play2 component is optional, but the `ads` object is not checked first.
  if (auto* breaks = ads->get_component<Play2>()) game().world().destroy(*breaks);
}

void InputDownController::register_type(engine::TypeRegistry& types) {
  types.add<InputDownController>("InputDownController")
      .field("upForce", &InputDownController::upForce)
      .field("_time", &InputDownController::_time)
      .field("player", &InputDownController::player)
      .field("fire", &InputDownController::fire)
      .field("star", &InputDownController::star)
      .field("Coinstar", &InputDownController::Coinstar)
      .field("Scoretext", &InputDownController::Scoretext)
      .field("ScoreCount", &InputDownController::ScoreCount)
      .field("life", &InputDownController::life)
      .field("LifeCount", &InputDownController::LifeCount)
      .field("gameover", &InputDownController::gameover)
      .field("panel", &InputDownController::panel)
      .field("ads", &InputDownController::ads)
      .field("electricity", &InputDownController::electricity)
      .field("sparkle", &InputDownController::sparkle)
      .field("coin", &InputDownController::coin);
}
