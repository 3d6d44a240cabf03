// Script parsing. Each step is checked completely (unknown keys, missing partners such as a
// drag's "to", value types) so that a typo fails the run at once instead of silently doing
// nothing at second 12.
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "engine/core/Reflection.h"
#include "engine/platform/JsonReader.h"

namespace app {

namespace {

using engine::JsonValue;
using nlohmann::json;

// Turns a JSON array of steps into a Script sorted by time. parse hands each element to read_step,
// which finds the step's one action, refuses keys that do not belong to it and reads the values
// through the small readers below. Component and method names are only checked for shape at that
// point. check_calls compares them with the type registry later, using the file name and JSON
// pointer kept from parsing to say where a mismatch is.
std::string read_path(const JsonValue& v) {
  // The order matters: get<std::string>() on another type would throw the JSON library's own error
  // before fail could name the place, and front() needs a non-empty text.
  if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().front() != '/')
    v.fail("expected an object path such as \"/Canvas/Play\"");
  return v->get<std::string>();
}

// Times and durations: a step later than the longest run could never happen.
double read_number(const JsonValue& v) {
  // Both ends are allowed: 0 and 3600 pass, 3600.5 fails. Negating the whole range also refuses a
  // NaN, for which both comparisons are false.
  if (!v->is_number() || !(v->get<double>() >= 0 && v->get<double>() <= kMaxRunSeconds))
    v.fail("expected a number of seconds from 0 to " +
           std::to_string(static_cast<int>(kMaxRunSeconds)));
  return v->get<double>();
}

engine::Value read_arg(const JsonValue& v) {
  if (v->is_null()) return {};
  if (v->is_boolean()) return engine::Value(v->get<bool>());
  // Tested before is_number, which is true for integers too. The spelling in the script therefore
  // picks the kind: 5 becomes an int32_t, 5.0 a float.
  if (v->is_number_integer()) {
    const auto n = v->get<int64_t>();
    // Compared at 64 bits, before the cast: 2147483648, one past the limit, is refused here
    // instead of wrapping to a negative number.
    if (n < INT32_MIN || n > INT32_MAX) v.fail("integer out of 32-bit range");
    return engine::Value(static_cast<int32_t>(n));
  }
  if (v->is_number()) {
    // Checked as a double because 1e39 is a valid double but too large for the float it is about
    // to become.
    if (!(std::abs(v->get<double>()) <= std::numeric_limits<float>::max()))
      v.fail("a number out of the range of a float (about 3.4e38)");
    return engine::Value(v->get<float>());
  }
  if (v->is_string()) return engine::Value(v->get<std::string>());
  v.fail("expected an int, float, string or bool");
}

// The action keys and the keys each one allows besides "at".
struct Action {
  const char* key;
  StepKind kind;
  // Permitted keys, not required ones. read_step's switch decides what must be present: a drag
  // fails without "to", while a call may leave out "arg".
  std::set<std::string> partners;
};
const std::vector<Action>& actions() {
  // Built on the first call and kept until the program ends, so read_step may hold a pointer to a
  // row. A new action needs a row here, a case in read_step and in describe, and its name in the
  // "no action" message.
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

ScriptStep read_step(const JsonValue& j) {
  if (!j->is_object()) j.fail("expected a step object such as {\"at\": 1, \"tap\": \"/Play\"}");
  ScriptStep s;
  // Stored as text so that check_calls can still point at this step once parse has dropped the
  // JSON and sorting has changed the order.
  s.pointer = j.pointer();
  if (!j.has("at")) j.fail("missing \"at\" (seconds since the start)");
  s.at = read_number(j["at"]);

  const Action* action = nullptr;
  // Scans the whole table even after a match, since a second match is an error: a step with both
  // "tap" and "up" fails and names the two.
  for (const Action& a : actions()) {
    if (!j.has(a.key)) continue;
    if (action)
      j.fail(std::string("one action per step: both \"") + action->key + "\" and \"" + a.key +
             "\"");
    action = &a;
  }
  if (!action)
    j.fail("no action: expected one of tap, down, up, drag, pointer, key, call, focus, quit");
  // Has to follow the search, because the allowed keys depend on the action: "seconds" is accepted
  // in a drag and refused in a tap.
  for (const auto& [key, value] : j.members()) {
    if (key == "at" || key == action->key || action->partners.contains(key)) continue;
    value.fail("unknown key \"" + key + "\" in a " + action->key + " step");
  }
  s.kind = action->kind;
  const JsonValue v = j[action->key];

  switch (s.kind) {
    case StepKind::Tap:
    case StepKind::Down:
      s.path = read_path(v);
      break;
    case StepKind::Up:
      // Compared as JSON values, so 1 and "true" are refused along with false.
      if (v.json() != true) v.fail("expected true");
      break;
    case StepKind::Drag:
      s.path = read_path(v);
      if (!j.has("to")) j.fail("a drag needs \"to\": the object path to drag to");
      s.to = read_path(j["to"]);
      if (!j.has("seconds")) j.fail("a drag needs \"seconds\": how long the move takes");
      s.seconds = read_number(j["seconds"]);
      break;
    case StepKind::Pointer: {
      const json& p = v.json();
      const auto pixel = [](const json& e) {
        return e.is_number() && std::abs(e.get<double>()) <= 1e6;
      };
      // The array and size tests come first because indexing a const JSON array past its end is
      // undefined; || stops before p[0] is touched.
      if (!p.is_array() || p.size() != 2 || !pixel(p[0]) || !pixel(p[1]))
        v.fail("expected [x, y] in screen pixels (each within +-1000000)");
      s.point = {p[0].get<float>(), p[1].get<float>()};
      if (!j.has("action")) j.fail("a pointer step needs \"action\": down, move or up");
      const JsonValue a = j["action"];
      // Comparing the JSON value directly needs no type test: a number or null equals none of the
      // three words and ends in the fail below.
      if (a.json() == "down")
        s.action = PointerAction::Down;
      else if (a.json() == "move")
        s.action = PointerAction::Move;
      else if (a.json() == "up")
        s.action = PointerAction::Up;
      else
        a.fail("expected \"down\", \"move\" or \"up\"");
      break;
    }
    case StepKind::Key:
      if (v.json() != "back") v.fail("expected \"back\"");
      s.key = 27;
      break;
    case StepKind::Call:
      s.path = read_path(v);
      for (const char* k : {"component", "method"}) {
        if (!j.has(k)) j.fail(std::string("a call needs \"") + k + "\"");
        if (!j[k]->is_string() || j[k]->get<std::string>().empty()) j[k].fail("expected a name");
      }
      s.component = j["component"]->get<std::string>();
      s.method = j["method"]->get<std::string>();
      if (j.has("arg")) s.arg = read_arg(j["arg"]);
      break;
    case StepKind::Focus:
      if (!v->is_boolean()) v.fail("expected true or false");
      s.focus = v->get<bool>();
      break;
    case StepKind::Quit:
      if (v.json() != true) v.fail("expected true");
      break;
  }
  return s;
}

// The conversions engine::value_as accepts, so a script fails at load instead of logging an
// error line at the step.
bool arg_fits(engine::ArgKind wanted, engine::ArgKind given) {
  using engine::ArgKind;
  // Not symmetric: an Int may be given where a Bool is wanted, but a Float may not. None accepts
  // whatever is given, so an "arg" for an operation that takes nothing is no error.
  switch (wanted) {
    case ArgKind::None:
      return true;
    case ArgKind::Bool:
      return given == ArgKind::Bool || given == ArgKind::Int;
    case ArgKind::Int:
      return given == ArgKind::Int || given == ArgKind::Float || given == ArgKind::Bool;
    case ArgKind::Float:
      return given == ArgKind::Float || given == ArgKind::Int;
    case ArgKind::String:
      return given == ArgKind::String || given == ArgKind::None;
    case ArgKind::Object:
      // read_arg has no way to produce an object reference, so a script can pass only an empty
      // value here.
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
      // A fixed text is enough, as read_step accepts no key but "back".
      return "key back";
    case StepKind::Call:
      return "call " + component + "." + method + " on " + path;
    case StepKind::Focus:
      return focus ? "focus true" : "focus false";
    case StepKind::Quit:
      break;
  }
  return "quit";
}

Script Script::load(const std::filesystem::path& file) {
  return parse(engine::read_text_file(file), file.string());
}

// Opens nothing itself: `file` only labels errors, here and later in check_calls.
Script Script::parse(const std::string& text, const std::string& file) {
  const json root = engine::parse_json_text(text, file);
  const JsonValue doc(root, file);
  if (!root.is_array()) doc.fail("expected a JSON array of steps");
  Script script;
  script.file = file;
  for (const JsonValue& step : doc.elements()) script.steps.push_back(read_step(step));
  // Stable, so steps with equal times keep their order in the file: a "down" and an "up" both at 2
  // stay in that sequence.
  std::stable_sort(script.steps.begin(), script.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return script;
}

double Script::last_step_end() const {
  double end = 0;
  // Looks at every step because the last to start need not be the last to end. A drag at 2 lasting
  // 1.5 ends at 3.5, after a tap at 3, and headless_seconds then gives 4.5. With no steps the
  // result is 0.
  for (const ScriptStep& s : steps)
    end = std::max(end, s.at + (s.kind == StepKind::Drag ? s.seconds : 0.0));
  return end;
}

// Separate from parse because run loads the script before the Game and its registry exist. Throws
// at the first mismatch in time order, so later ones show only once that is corrected.
void Script::check_calls(const engine::TypeRegistry& types) const {
  for (const ScriptStep& s : steps) {
    if (s.kind != StepKind::Call) continue;
    const engine::TypeInfo* type = types.find(s.component);
    if (!type)
      throw engine::LoadError(file, s.pointer + "/component",
                              "no component type \"" + s.component + "\"");
    const engine::OpInfo* op = type->find_op(s.method);
    if (!op)
      throw engine::LoadError(file, s.pointer + "/method",
                              s.component + " has no operation \"" + s.method + "\"");
    // Also tested when the step has no "arg", using the default value; the error then names an
    // "/arg" that is absent from the file.
    if (!arg_fits(op->arg, s.arg.kind()))
      throw engine::LoadError(file, s.pointer + "/arg",
                              s.component + "." + s.method + " takes " +
                                  engine::arg_kind_name(op->arg) + ", not " +
                                  engine::arg_kind_name(s.arg.kind()));
  }
}

}  // namespace app
