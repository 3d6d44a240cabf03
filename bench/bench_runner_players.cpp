// Is the runner fair? Three scripted players play the shipped runner headless, each for five
// minutes of real play over 20 seeds, through the real game: the scene file, its physics and
// components, and the pointer as a finger on the touch area. At game over each waits a second
// and taps "Again", as a child who wants to go on would.
//
//   idle    never touches the screen
//   taps    random taps: down 0.1 to 0.5 s, up 0.2 to 1.5 s, from its own seeded generator
//   bot     flies over what comes: it holds while it is lower than the next hurdle's top (or,
//           when the hurdle leaves no room above, lets go to pass below it)
//
// The table (one row a player) gives the coins after five minutes (mean, lowest, highest over
// the seeds), the coins a run, the runs, and the minutes each seed took to 50 coins, the price of
// the first coin card. Ad breaks are in the play time; the interstitial after each break is not
// (a run opened on its own has no ad manager): add about 3 s a break, one every 37 s of play.
//
// Run from the repository's root:
//   build/bench/bench_runner_players                 (about a minute a player)
//   build/bench/bench_runner_players --seeds=3       (a quick look)
//   build/bench/bench_runner_players --e2e-script=tests/e2e/runner.script.json
// The last writes the end-to-end runner script: the menu steps of the script already there,
// then the bot's presses in the whole game (seed 7) until 100 s, then no finger until the run
// ends, and Home. It prints when the ad breaks and the game over came.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

namespace {

constexpr double kPlaySeconds = 5 * 60;
constexpr double kRestartDelay = 1.0;
constexpr int kCardPrice = 50;
// The robot's box and the track's ceiling, as the shipped scene has them.
constexpr float kRobotX = -5, kRobotHalfWidth = 0.48f, kRobotHalfHeight = 0.65f;
constexpr float kCeiling = 4.5f;
// The bot looks this far ahead of the robot and keeps this much air above a hurdle.
constexpr float kLookAhead = 6.5f, kClearance = 0.35f;

enum class Player { Idle, Taps, Bot };
const char* name_of(Player p) {
  return p == Player::Idle ? "idle" : p == Player::Taps ? "taps" : "bot";
}

struct Box {
  float left, right, bottom, top;
};

Box world_box(engine::Object& o, const engine::BoxCollider2D& c) {
  const engine::Vec3 at = o.position();
  const engine::Vec3 s = o.lossy_scale();
  const float cx = at.x + c.offset.x * s.x, cy = at.y + c.offset.y * s.y;
  const float hw = c.size.x * s.x / 2, hh = c.size.y * s.y / 2;
  return {cx - hw, cx + hw, cy - hh, cy + hh};
}

// The hurdles still ahead of the robot (or under it), nearest first.
std::vector<Box> hurdles_ahead(engine::Game& game) {
  std::vector<Box> out;
  for (engine::Object* h : game.world().find_all_with_tag("hurdle")) {
    if (!h->active_in_hierarchy()) continue;
    auto* box = h->get_component<engine::BoxCollider2D>();
    if (!box || !box->enabled()) continue;
    const Box b = world_box(*h, *box);
    if (b.right < kRobotX - kRobotHalfWidth) continue;
    out.push_back(b);
  }
  std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
  return out;
}

// The bot's finger for this frame: held or not.
bool bot_wants_finger(test::TestGame& t) {
  engine::Object* robot = t.find("/Robot");
  if (!robot) return false;
  const float bottom = robot->position().y - kRobotHalfHeight;
  const std::vector<Box> ahead = hurdles_ahead(t.game());
  if (ahead.empty() || ahead.front().left - (kRobotX + kRobotHalfWidth) >= kLookAhead) return false;
  const Box& next = ahead.front();
  const bool room_above = next.top + kClearance + 2 * kRobotHalfHeight < kCeiling;
  return room_above && bottom < next.top + kClearance;
}

class Session {
 public:
  Session(Player player, int seed)
      : player_(player),
        t_([seed](app::RunOptions& o) { o.seed = static_cast<uint64_t>(seed); }),
        rng_(static_cast<uint32_t>(seed) * 7919u + 17u) {
    t_.load("Robot_Runner");
  }

  void play() {
    engine::Game& g = t_.game();
    while (g.clock().real_time() < kPlaySeconds) {
      if (engine::Object* over = t_.find("/Canvas/GameOver"); over && over->active_in_hierarchy())
        restart();
      else
        act();
      t_.step();
      const int coins = g.settings().get_int("HighsSore", 0);
      if (coins >= kCardPrice && to_card_ < 0) to_card_ = g.clock().real_time();
    }
  }

  int coins() { return t_.game().settings().get_int("HighsSore", 0); }
  int runs() const { return runs_ + 1; }
  double minutes_to_card() const { return to_card_ < 0 ? -1 : to_card_ / 60; }

 private:
  void restart() {
    if (held_) release();
    if (over_since_ < 0) over_since_ = t_.game().clock().real_time();
    if (t_.game().clock().real_time() - over_since_ < kRestartDelay) return;
    t_.tap("/Canvas/GameOver/Panel/Again");
    ++runs_;
    over_since_ = -1;
    // The scene comes back 0.8 s later; until then the old one is still shown.
    t_.advance(0.9);
  }

  void act() {
    switch (player_) {
      case Player::Idle:
        return;
      case Player::Taps:
        return tap_randomly();
      case Player::Bot:
        return fly_over();
    }
  }

  void tap_randomly() {
    const double now = t_.game().clock().real_time();
    if (now < next_change_) return;
    if (held_) {
      release();
      next_change_ = now + std::uniform_real_distribution<double>(0.2, 1.5)(rng_);
    } else {
      press();
      next_change_ = now + std::uniform_real_distribution<double>(0.1, 0.5)(rng_);
    }
  }

  void fly_over() {
    const bool want = bot_wants_finger(t_);
    if (want && !held_) press();
    if (!want && held_) release();
  }

  void press() {
    t_.input().queue_pointer_down({640, 360});
    held_ = true;
  }
  void release() {
    t_.input().queue_pointer_up();
    held_ = false;
  }

  Player player_;
  test::TestGame t_;
  std::mt19937 rng_;
  bool held_ = false;
  double next_change_ = 0;
  double over_since_ = -1;
  double to_card_ = -1;
  int runs_ = 0;
};

struct Row {
  std::vector<int> coins;
  std::vector<double> per_run;
  std::vector<int> runs;
  std::vector<double> to_card;
};

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

bool active(test::TestGame& t, const char* path) {
  engine::Object* o = t.find(path);
  return o && o->active_in_hierarchy();
}

// The end-to-end script: the menu steps of `old_script` up to the runner's first flight, then
// the bot in the whole game.
int write_e2e_script(const std::string& file) {
  constexpr double kBotUntil = 100, kEnd = 200;
  const app::Script old = app::Script::load(file);
  std::vector<app::ScriptStep> menu;
  nlohmann::json steps = nlohmann::json::array();
  const nlohmann::json written = nlohmann::json::parse(std::ifstream(file));
  for (std::size_t i = 0; i < old.steps.size(); ++i) {
    if (old.steps[i].kind == app::StepKind::Down) break;
    menu.push_back(old.steps[i]);
    steps.push_back(written[i]);
  }
  const double menu_end = menu.empty() ? 0 : menu.back().at;
  test::TestGame t([](app::RunOptions& o) { o.seed = 7; });
  t.load("Startup");
  app::ScriptPlayer player(t.game(), menu);
  auto round = [](double at) { return std::round(at * 1e4) / 1e4; };
  bool held = false, in_break = false, over = false;
  double overlay_since = -1, over_at = -1;
  while (t.game().clock().real_time() < kEnd) {
    const double frame_at = static_cast<double>(t.game().clock().frame() + 1) / 60;
    const double at = round(frame_at - 0.001);
    const bool runner = active(t, "/TouchArea") && frame_at > menu_end;
    if (runner && !over) {
      if (active(t, "/AdOverlay/Close")) {
        if (overlay_since < 0) overlay_since = frame_at;
        if (frame_at - overlay_since > 1.5) {
          steps.push_back({{"at", at}, {"tap", "/AdOverlay/Close"}});
          t.tap("/AdOverlay/Close");
          overlay_since = -1;
          continue;
        }
      } else {
        const bool want = frame_at < kBotUntil && !active(t, "/Canvas/GameOver") &&
                          !active(t, "/Canvas/AdBreak") && bot_wants_finger(t);
        if (want != held) {
          steps.push_back(want ? nlohmann::json{{"at", at}, {"down", "/TouchArea"}}
                               : nlohmann::json{{"at", at}, {"up", true}});
          if (want)
            t.input().queue_pointer_down({640, 360});
          else
            t.input().queue_pointer_up();
          held = want;
        }
      }
      const bool breaking = active(t, "/Canvas/AdBreak");
      if (breaking && !in_break) std::printf("ad break at %.2f s\n", frame_at);
      in_break = breaking;
      if (active(t, "/Canvas/GameOver")) {
        over = true;
        over_at = frame_at;
        std::printf("game over at %.2f s, %d coins\n", frame_at,
                    t.game().settings().get_int("HighsSore", 0));
      }
    }
    if (over && over_at > 0 && frame_at - over_at > 1.5) {
      steps.push_back({{"at", at}, {"tap", "/Canvas/GameOver/Panel/Home"}});
      std::printf("home at %.4f s\n", at);
      break;
    }
    test::step_with_script(t.game(), player);
  }
  std::ofstream out(file);
  out << "[\n";
  for (std::size_t i = 0; i < steps.size(); ++i)
    out << " " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
  out << "]\n";
  return over ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seeds=", 8) == 0) seeds = std::atoi(argv[i] + 8);
    if (std::strncmp(argv[i], "--e2e-script=", 13) == 0) return write_e2e_script(argv[i] + 13);
  }
  std::printf("%d seeds, %.0f s of play each\n\n", seeds, kPlaySeconds);
  std::printf("%-6s %8s %6s %6s %10s %6s %24s\n", "player", "coins", "min", "max", "coins/run",
              "runs", "minutes to 50 (worst)");
  double idle_mean = 0;
  for (Player p : {Player::Idle, Player::Taps, Player::Bot}) {
    Row row;
    for (int seed = 1; seed <= seeds; ++seed) {
      Session s(p, seed);
      s.play();
      row.coins.push_back(s.coins());
      row.runs.push_back(s.runs());
      row.per_run.push_back(static_cast<double>(s.coins()) / s.runs());
      row.to_card.push_back(s.minutes_to_card());
    }
    std::vector<double> coins(row.coins.begin(), row.coins.end());
    std::vector<double> runs(row.runs.begin(), row.runs.end());
    const double m = mean(coins);
    if (p == Player::Idle) idle_mean = m;
    std::vector<double> reached;
    for (double x : row.to_card)
      if (x >= 0) reached.push_back(x);
    char card[64];
    if (reached.empty())
      std::snprintf(card, sizeof card, "never");
    else
      std::snprintf(card, sizeof card, "%.2f (%.2f)%s", mean(reached),
                    *std::max_element(reached.begin(), reached.end()),
                    reached.size() < row.to_card.size() ? " some never" : "");
    std::printf("%-6s %8.1f %6d %6d %10.2f %6.1f %24s\n", name_of(p), m,
                *std::min_element(row.coins.begin(), row.coins.end()),
                *std::max_element(row.coins.begin(), row.coins.end()), mean(row.per_run),
                mean(runs), card);
    if (p == Player::Bot && idle_mean > 0) std::printf("\nbot / idle: %.1f\n", m / idle_mean);
    if (p == Player::Bot && idle_mean == 0) std::printf("\nidle earns nothing\n");
  }
  return 0;
}
