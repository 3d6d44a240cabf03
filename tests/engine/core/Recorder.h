// A component that writes every lifecycle call it gets into a shared journal, so tests can
// compare the exact order of calls with what the engine promises.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace test {

class Recorder : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void Ping() { note("Ping"); }
  void Say(std::string s) { note("Say " + s); }

 private:
  void note(const std::string& what) {
    if (journal) journal->push_back((label.empty() ? object().name() : label) + "." + what);
  }
};

inline void register_recorder(engine::Game& g) {
  g.types()
      .add<Recorder>("Recorder")
      .field("label", &Recorder::label)
      .op("Ping", &Recorder::Ping)
      .op("Say", &Recorder::Say);
}

}  // namespace test
