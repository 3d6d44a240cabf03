// Drag: moves a touched object with the finger, keeping the distance from the finger it had at
// touch-down, and puts it back where it was picked up when the finger is lifted. The pick-up
// point lives in GameManager, one for the whole game, as the other placement pieces expect.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}

class Drag : public engine::Component {
 public:
  // A list of listeners without arguments. Listeners added while it is being raised wait for
  // the next time; removed ones are skipped at once.
  class Notification {
   public:
    using Token = std::uint64_t;
    Token add(std::function<void()> listener) {
      listeners_.emplace_back(++last_, std::move(listener));
      return last_;
    }
    void remove(Token token) {
      for (auto& [t, fn] : listeners_)
        if (t == token) fn = nullptr;
    }
    void raise() {
      const std::size_t n = listeners_.size();
      for (std::size_t i = 0; i < n; ++i)
        if (auto fn = listeners_[i].second) fn();
      std::erase_if(listeners_, [](const auto& l) { return !l.second; });
    }
    std::size_t size() const {
      std::size_t n = 0;
      for (const auto& l : listeners_) n += l.second != nullptr;
      return n;
    }

   private:
    std::vector<std::pair<Token, std::function<void()>>> listeners_;
    Token last_ = 0;
  };

  Notification ActionDownEvent;
  Notification ActionMoveEvent;
  Notification ActionUpEvent;

  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  // The pointer on the z = 0 plane of the world, through the main camera.
  engine::Vec3 pointer_world() const;

  engine::Vec3 offset;
};
