// Scripted input: a JSON array of steps, each with "at" (real seconds since the start) and one
// action (tap, down, up, drag, pointer, key, call, focus, quit). Parsed and checked up front so
// a bad script stops the run before anything is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {
class TypeRegistry;
}

namespace app {

enum class StepKind { Tap, Down, Up, Drag, Pointer, Key, Call, Focus, Quit };
enum class PointerAction { Down, Move, Up };

struct ScriptStep {
  double at = 0;
  StepKind kind = StepKind::Quit;
  std::string path;    // tap, down, drag (from), call
  std::string to;      // drag
  double seconds = 0;  // drag
  engine::Vec2 point;  // pointer
  PointerAction action = PointerAction::Down;
  int key = 0;
  std::string component, method;  // call
  engine::Value arg;
  bool focus = true;
  std::string pointer;  // where the step is in the file, for error lines

  // "tap /Canvas/Play", "key back", ...: how log lines name the step.
  std::string describe() const;
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;  // sorted by `at`; equal times keep the file's order

  // Throw engine::LoadError "<file>: <JSON pointer>: <problem>".
  static Script load(const std::filesystem::path& file);
  static Script parse(const std::string& text, const std::string& file);

  // When the last step is over: its `at`, plus its duration for a drag. 0 with no steps.
  double last_step_end() const;
  // Every "call" step names a registered component type and one of its operations.
  void check_calls(const engine::TypeRegistry& types) const;
};

}  // namespace app
