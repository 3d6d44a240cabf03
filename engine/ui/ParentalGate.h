// ParentalGate: the grown-up's check in front of every link that leaves the game. It shows five
// two-digit numbers in a popup over everything and asks for them to be tapped from the smallest
// to the largest: digits are all an adult needs to read, and a child tapping at random passes
// once in 120 tries (a wrong tap closes the check). Links (engine/platform) calls it; the popup is
// made of ordinary UI objects, so taps, the back key (which closes it) and the dump work as for
// any screen. A scene change closes it with the scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Game;
class Object;

class ParentalGate final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::ParentalGate", "engine::install_ui(game)"};

  static constexpr int kNumbers = 5;
  static constexpr const char* kRootName = "ParentalGate";

  explicit ParentalGate(Game& game) : game_(game) {}

  // Shows the check for `address` (one at a time: a new one replaces a check still open, which
  // then never passes). `pass` runs once the numbers were tapped in order.
  void ask(const std::string& address, std::function<void()> pass);
  bool showing() const { return static_cast<bool>(root_); }
  // The numbers in the order the popup shows them (buttons "Number0" to "Number4").
  const std::vector<int>& numbers() const { return numbers_; }
  // The buttons' indexes in the order that passes: from the smallest number to the largest.
  std::vector<int> answer() const;

  // Hands on the link problems that Links noticed (as toasts, through its listener).
  void input() override;

 private:
  void build(const std::string& address);
  void tapped(int index);
  void close(const char* why);

  Game& game_;
  Ref<Object> root_;
  std::vector<int> numbers_;
  std::vector<int> answer_;
  std::size_t next_ = 0;  // how much of the answer has been tapped
  std::function<void()> pass_;
};

}  // namespace engine
