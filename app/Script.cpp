// Script parsing. Each step is checked completely (unknown keys, missing partners such as a
// drag's "to", value types) so that a typo fails the run at once instead of silently doing
// nothing at second 12.
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "engine/core/Reflection.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonText.h"

namespace app {

namespace {

using nlohmann::json;

// Turns a JSON script into a list of steps ordered by time, refusing it at the first problem
// found. Script::load reads the file and hands the text to parse, which calls read_step for each
// array element. The small readers check one value each and report through a Where, which pairs
// the file name with a JSON pointer to the value. check_calls is a separate, later pass, because
// component and method names can only be looked up in a filled TypeRegistry.
struct Where {
  // A reference, so a Where must not outlive this string; in parse it is the caller's argument,
  // which lasts for the whole loop.
  const std::string& file;
  std::string pointer;
  [[noreturn]] void fail(const std::string& problem) const {
    throw ScriptError(file + ": " + pointer + ": " + problem);
  }
  // Returns a deeper place and leaves this one alone: at("to") on "/3" gives "/3/to".
  Where at(const std::string& key) const { return {file, pointer + "/" + key}; }
};

std::string read_path(const json& step, const char* key, const Where& w) {
  // The key must be present: at() otherwise throws the JSON library's own exception, without file
  // and pointer. read_step therefore tests contains() first.
  const json& v = step.at(key);
  // The order of the tests matters: get would throw on a non-string, and front() needs a non-empty
  // one.
  if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().front() != '/')
    w.at(key).fail("expected an object path such as \"/Canvas/Play\"");
  return v.get<std::string>();
}

// Times and durations: a step later than the longest run could never happen.
double read_number(const json& step, const char* key, const Where& w) {
  const json& v = step.at(key);
  // Both ends are allowed, so 0 and 3600 pass. The negated form would also refuse a NaN, for which
  // each comparison is false.
  if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxRunSeconds))
    w.at(key).fail("expected a number of seconds from 0 to " +
                   std::to_string(static_cast<int>(kMaxRunSeconds)));
  return v.get<double>();
}

engine::Value read_arg(const json& v, const Where& w) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return engine::Value(v.get<bool>());
  // Comes before is_number(), which is true of integers too: 3 becomes an int and 3.0 a float, and
  // arg_fits lets only the first stand for a bool.
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) w.fail("integer out of 32-bit range");
    return engine::Value(static_cast<int32_t>(n));
  }
  if (v.is_number()) {
    // Compared as a double, because converting a value beyond the float range is undefined.
    if (!(std::abs(v.get<double>()) <= std::numeric_limits<float>::max()))
      w.fail("a number out of the range of a float (about 3.4e38)");
    return engine::Value(v.get<float>());
  }
  if (v.is_string()) return engine::Value(v.get<std::string>());
  w.fail("expected an int, float, string or bool");
}

// The action keys and the keys each one allows besides "at".
struct Action {
  const char* key;
  StepKind kind;
  // Allowed, not required: read_step itself insists on keys such as "to" and "method", while "arg"
  // may be left out.
  std::set<std::string> partners;
};
const std::vector<Action>& actions() {
  // Built on the first call and never changed, so read_step can keep a pointer to an entry.
  static const std::vector<Action> table = {
      {"tap", StepKind::Tap, {}},
      {"down", StepKind::Down, {}},
      {"up", StepKind::Up, {}},
      {"drag", StepKind::Drag, {"to", "seconds"}},
      {"pointer", StepKind::Pointer, {"action"}},
      {"key", StepKind::Key, {}},
      {"call", StepKind::Call, {"component", "method", "arg"}},
      {"focus", StepKind::Focus, {}},
      {"quit", StepKind::Quit, {}},
  };
  return table;
}

ScriptStep read_step(const json& j, const Where& w) {
  if (!j.is_object()) w.fail("expected a step object such as {\"at\": 1, \"tap\": \"/Play\"}");
  ScriptStep s;
  // Kept in the step because check_calls still needs it for its messages after the JSON document
  // is gone.
  s.pointer = w.pointer;
  if (!j.contains("at")) w.fail("missing \"at\" (seconds since the start)");
  s.at = read_number(j, "at", w);

  const Action* action = nullptr;
  // Goes on after a match so that a second action key is noticed instead of silently ignored.
  for (const Action& a : actions()) {
    if (!j.contains(a.key)) continue;
    if (action)
      w.fail(std::string("one action per step: both \"") + action->key + "\" and \"" + a.key +
             "\"");
    action = &a;
  }
  if (!action)
    w.fail("no action: expected one of tap, down, up, drag, pointer, key, call, focus, quit");
  // Only the chosen action's partners count: "to" is fine in a drag but refused in a tap.
  for (const auto& [key, value] : j.items()) {
    if (key == "at" || key == action->key || action->partners.contains(key)) continue;
    w.at(key).fail("unknown key \"" + key + "\" in a " + action->key + " step");
  }
  s.kind = action->kind;

  switch (s.kind) {
    case StepKind::Tap:
    case StepKind::Down:
      // This case serves two actions, so the key comes from the table entry.
      s.path = read_path(j, action->key, w);
      break;
    case StepKind::Up:
      // JSON values of different types compare unequal, so 1 and "true" are refused along with
      // false.
      if (j.at("up") != true) w.at("up").fail("expected true");
      break;
    case StepKind::Drag:
      s.path = read_path(j, "drag", w);
      if (!j.contains("to")) w.fail("a drag needs \"to\": the object path to drag to");
      s.to = read_path(j, "to", w);
      if (!j.contains("seconds")) w.fail("a drag needs \"seconds\": how long the move takes");
      s.seconds = read_number(j, "seconds", w);
      break;
    case StepKind::Pointer: {
      const json& p = j.at("pointer");
      // Whole pixels within this limit survive the conversion to float below, which is exact for
      // integers up to 16777216.
      const auto pixel = [](const json& e) {
        return e.is_number() && std::abs(e.get<double>()) <= 1e6;
      };
      // Type and size are tested before p[0] and p[1] are touched; indexing a constant array past
      // its end is undefined.
      if (!p.is_array() || p.size() != 2 || !pixel(p[0]) || !pixel(p[1]))
        w.at("pointer").fail("expected [x, y] in screen pixels (each within +-1000000)");
      s.point = {p[0].get<float>(), p[1].get<float>()};
      if (!j.contains("action")) w.fail("a pointer step needs \"action\": down, move or up");
      const json& a = j.at("action");
      if (a == "down")
        s.action = PointerAction::Down;
      else if (a == "move")
        s.action = PointerAction::Move;
      else if (a == "up")
        s.action = PointerAction::Up;
      else
        w.at("action").fail("expected \"down\", \"move\" or \"up\"");
      break;
    }
    case StepKind::Key:
      if (j.at("key") != "back") w.at("key").fail("expected \"back\"");
      // describe() prints "key back" without looking at this value, so a second key would need a
      // change there too.
      s.key = 27;
      break;
    case StepKind::Call:
      s.path = read_path(j, "call", w);
      // Only the form of the names is checked here; whether they exist is left to check_calls.
      for (const char* k : {"component", "method"}) {
        if (!j.contains(k)) w.fail(std::string("a call needs \"") + k + "\"");
        if (!j.at(k).is_string() || j.at(k).get<std::string>().empty())
          w.at(k).fail("expected a name");
      }
      s.component = j.at("component").get<std::string>();
      s.method = j.at("method").get<std::string>();
      if (j.contains("arg")) s.arg = read_arg(j.at("arg"), w.at("arg"));
      break;
    case StepKind::Focus:
      if (!j.at("focus").is_boolean()) w.at("focus").fail("expected true or false");
      s.focus = j.at("focus").get<bool>();
      break;
    case StepKind::Quit:
      if (j.at("quit") != true) w.at("quit").fail("expected true");
      break;
  }
  return s;
}

// The conversions engine::value_as accepts, so a script fails at load instead of logging an
// error line at the step.
bool arg_fits(engine::ArgKind wanted, engine::ArgKind given) {
  using engine::ArgKind;
  switch (wanted) {
    case ArgKind::None:
      return true;
    case ArgKind::Bool:
      return given == ArgKind::Bool || given == ArgKind::Int;
    case ArgKind::Int:
      // Not symmetric with Float: an int parameter takes a bool, a float parameter does not.
      return given == ArgKind::Int || given == ArgKind::Float || given == ArgKind::Bool;
    case ArgKind::Float:
      return given == ArgKind::Float || given == ArgKind::Int;
    case ArgKind::String:
      return given == ArgKind::String || given == ArgKind::None;
    case ArgKind::Object:
      // read_arg has no way to produce an object, so only an empty argument fits.
      return given == ArgKind::None;
  }
  return false;
}

}  // namespace

std::string ScriptStep::describe() const {
  switch (kind) {
    case StepKind::Tap:
      return "tap " + path;
    case StepKind::Down:
      return "down " + path;
    case StepKind::Up:
      return "up";
    case StepKind::Drag:
      return "drag " + path + " to " + to;
    case StepKind::Pointer:
      return "pointer";
    case StepKind::Key:
      return "key back";
    case StepKind::Call:
      return "call " + component + "." + method + " on " + path;
    case StepKind::Focus:
      return focus ? "focus true" : "focus false";
    case StepKind::Quit:
      // Leaves the switch for the last return, which gives the function a result for every value
      // of kind.
      break;
  }
  return "quit";
}

Script Script::load(const std::filesystem::path& file) {
  try {
    // Errors from parse already start with the file name; the handler below adds it to read
    // errors.
    return parse(engine::read_regular_file(file, engine::kMaxTextFileBytes), file.string());
  } catch (const engine::FileReadError& e) {
    throw ScriptError(file.string() + ": " + e.what());
  }
}

Script Script::parse(const std::string& text, const std::string& file) {
  json doc;
  try {
    doc = engine::parse_json_document(text);
  } catch (const engine::JsonTextError& e) {
    throw ScriptError(file + ": " + e.what());
  }
  if (!doc.is_array()) throw ScriptError(file + ": expected a JSON array of steps");
  Script script;
  script.file = file;
  // The index is the position in the file, taken before sorting, so later messages still point to
  // the right element.
  for (std::size_t i = 0; i < doc.size(); ++i)
    script.steps.push_back(read_step(doc[i], Where{file, "/" + std::to_string(i)}));
  // Stable, so steps with equal times keep their file order: a "down" and an "up" both at 1 must
  // not change places.
  std::stable_sort(script.steps.begin(), script.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return script;
}

// Looks at each step because the last to start need not be the last to end: a drag at 2 lasting 5
// seconds ends at 7, after a tap at 3. headless_seconds then gives 8. Without steps the result is
// 0.
double Script::last_step_end() const {
  double end = 0;
  for (const ScriptStep& s : steps)
    end = std::max(end, s.at + (s.kind == StepKind::Drag ? s.seconds : 0.0));
  return end;
}

// Needs the game's types registered, so run calls it after build_game, yet before open_storage, so
// that a wrong name leaves no files behind.
void Script::check_calls(const engine::TypeRegistry& types) const {
  for (const ScriptStep& s : steps) {
    if (s.kind != StepKind::Call) continue;
    const engine::TypeInfo* type = types.find(s.component);
    if (!type)
      throw ScriptError(file + ": " + s.pointer + "/component: no component type \"" + s.component +
                        "\"");
    const engine::OpInfo* op = type->find_op(s.method);
    if (!op)
      throw ScriptError(file + ": " + s.pointer + "/method: " + s.component +
                        " has no operation \"" + s.method + "\"");
    if (!arg_fits(op->arg, s.arg.kind()))
      throw ScriptError(file + ": " + s.pointer + "/arg: " + s.component + "." + s.method +
                        " takes " + engine::arg_kind_name(op->arg) + ", not " +
                        engine::arg_kind_name(s.arg.kind()));
  }
}

}  // namespace app
