/*
 * Puts a number-ordering check between a link request and the callback that opens it. Asking draws
 * the numbers, works out the passing order, stores the callback and builds a popup from ordinary
 * UI objects. Each button reports its index, which is compared with the next one expected; a wrong
 * tap or the close button drops the callback, and the last right tap runs it. The popup's root
 * reference doubles as the open or closed state.
 */
#include "engine/ui/ParentalGate.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/platform/Links.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Over every scene canvas (scenes use single or double digits) and under nothing but toasts.
constexpr int kSortingOrder = 32000;
constexpr Color kDim{0, 0, 0, 0.62f};
constexpr Color kPanel{0.99f, 0.96f, 0.88f, 1};
constexpr Color kInk{0.16f, 0.18f, 0.26f, 1};
constexpr Color kNumber{0.22f, 0.48f, 0.92f, 1};
constexpr Color kDone{0.24f, 0.70f, 0.36f, 1};
constexpr Color kClose{0.86f, 0.32f, 0.30f, 1};

// Both anchors sit at the parent's centre and the pivot keeps its central default, so `at` is the
// offset between the two centres.
Object& rect(Game& game, const char* name, Object& parent, Vec2 at, Vec2 size) {
  Object& o = game.world().create(name, &parent);
  auto& r = o.add_component<RectTransform>();
  r.set_anchor_min({0.5f, 0.5f});
  r.set_anchor_max({0.5f, 0.5f});
  r.set_anchored_position(at);
  r.set_size_delta(size);
  return o;
}

Text& label(Game& game, Object& parent, Vec2 at, Vec2 size, std::string text, int font_size,
            Color colour, bool bold) {
  Object& o = rect(game, "Label", parent, at, size);
  auto& t = o.add_component<Text>();
  t.set_text(std::move(text));
  t.set_font_size(font_size);
  t.set_alignment(TextAnchor::MiddleCenter);
  t.set_bold(bold);
  t.set_color(colour);
  return t;
}

Button& button(Game& game, const char* name, Object& parent, Vec2 at, Vec2 size, Color colour) {
  Object& o = rect(game, name, parent, at, size);
  // The Image gives the button its colour and, being a raycast target by default, something to
  // hit. Text turns that off for itself, so a label on top does not take the tap.
  o.add_component<Image>().set_color(colour);
  return o.add_component<Button>();
}

// Five different numbers from 10 to 99. A headless run draws them from the game's seeded random,
// so tests replay; a window run from the machine's entropy, since every launch starts from the
// same seed and a child must not be able to learn one sequence of taps.
std::vector<int> draw_numbers(Game& game) {
  std::random_device entropy;
  std::uniform_int_distribution<int> two_digits(10, 99);
  std::vector<int> out;
  while (static_cast<int>(out.size()) < ParentalGate::kNumbers) {
    const int n = game.headless() ? game.random().range(10, 100) : two_digits(entropy);
    // A repeated number is drawn again, since equal numbers would have no single right order.
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  }
  return out;
}

}  // namespace

void ParentalGate::ask(const std::string& address, std::function<void()> pass) {
  // This must come before the new callback is stored, because closing clears the stored one; the
  // replaced link's callback is dropped without running.
  if (showing()) close("replaced by a newer link");
  numbers_ = draw_numbers(game_);
  // Depends on the numbers just drawn, and the popup built below shows those same numbers.
  answer_ = answer();
  next_ = 0;
  pass_ = std::move(pass);
  build(address);
}

void ParentalGate::build(const std::string& address) {
  Object& root = game_.world().create(kRootName);
  auto& canvas = root.add_component<Canvas>();
  canvas.set_reference_resolution({1280, 720});
  canvas.set_match_width_or_height(0.5f);
  canvas.set_sorting_order(kSortingOrder);
  // From here the gate counts as showing.
  root_ = &root;

  // The dim layer takes every tap that misses the popup, so nothing of the game is reached.
  Object& dim = game_.world().create("Dim", &root);
  auto& stretch = dim.add_component<RectTransform>();
  stretch.set_anchor_min({0, 0});
  stretch.set_anchor_max({1, 1});
  stretch.set_size_delta({0, 0});
  dim.add_component<Image>().set_color(kDim);

  Object& panel = rect(game_, "Panel", root, {0, 0}, {800, 440});
  panel.add_component<Image>().set_color(kPanel);
  label(game_, panel, {0, 160}, {700, 60}, "Grown-ups only", 40, kInk, true);
  label(game_, panel, {0, 105}, {700, 44}, "Tap the numbers from the smallest to the largest", 24,
        kInk, false);
  for (int i = 0; i < kNumbers; ++i) {
    const std::string name = "Number" + std::to_string(i);
    // Centres fall at -280, -140, 0, 140 and 280. Buttons 120 wide leave gaps of 20, and the row
    // reaches 340 either side, inside the panel's 400.
    Button& b = button(game_, name.c_str(), panel, {-280.0f + 140.0f * static_cast<float>(i), -10},
                       {120, 120}, kNumber);
    label(game_, b.object(), {0, 0}, {120, 120}, std::to_string(numbers_[i]), 56, {1, 1, 1, 1},
          true);
    // The listener passes the button's position, not its number, because the answer is a list of
    // positions.
    b.add_listener([this, i] { tapped(i); });
  }
  label(game_, panel, {0, -150}, {740, 40}, "Opens " + address, 18, {0.4f, 0.4f, 0.45f, 1}, false);
  Button& shut = button(game_, "Close", panel, {350, 170}, {72, 72}, kClose);
  label(game_, shut.object(), {0, 0}, {72, 72}, "X", 40, {1, 1, 1, 1}, true);
  // The back key uses this button, so it ends the check the same way as a tap on the X.
  shut.set_back_key(true);
  shut.add_listener([this] { close("closed"); });
  game_.log().info("parental gate: shown for " + address);
}

std::vector<int> ParentalGate::answer() const {
  std::vector<int> order(numbers_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts positions by the numbers they hold: 42, 17, 88, 23, 65 gives 1, 3, 0, 4, 2.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return numbers_[a] < numbers_[b]; });
  return order;
}

void ParentalGate::tapped(int index) {
  // Ignores a tap that arrives when the popup is gone or the order is already complete.
  if (!showing() || next_ >= answer_.size()) return;
  if (index != answer_[next_]) {
    close("wrong number, the link stays closed");
    return;
  }
  ++next_;
  // The path repeats the names given when the popup is built, so a rename there has to be made
  // here too.
  if (Object* done = root_->find_child("Panel/Number" + std::to_string(index))) {
    done->get_component<Image>()->set_color(kDone);
    // A second tap on a finished number would not match the next expected position and would close
    // the check, so its button is switched off.
    done->get_component<Button>()->set_interactable(false);
  }
  if (next_ < answer_.size()) return;
  // The callback is taken out first because closing clears it. It runs last, so if it asks for
  // another check, that new popup is not closed by this one.
  std::function<void()> pass = std::move(pass_);
  close("passed");
  if (pass) pass();
}

void ParentalGate::close(const char* why) {
  game_.log().info(std::string("parental gate: ") + why);
  pass_ = nullptr;
  // The root may already have gone with its scene, in which case only the reference is cleared.
  if (Object* root = root_.get()) game_.world().destroy(*root);
  root_ = nullptr;
}

void ParentalGate::input() {
  // Not tied to the popup: problems are passed on whether or not a check is open.
  game_.links().deliver_problems();
}

}  // namespace engine
