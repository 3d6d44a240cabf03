/*
 * Turns an animation's JSON description into a checked AnimatorController and answers the lookups
 * made on it while it plays. Loading runs from load_animator_controller through parse_text and
 * parse to read, which builds each state and then resolves the names that states and triggers use
 * for one another. Malformed input is reported at the JSON value at fault, and parse_text and
 * parse turn a LoadError into an AssetError. After loading, the controller finds states by name or
 * trigger, while a state picks its sprite frame and a track its interpolated value for a given
 * time.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

float number(const JsonValue& j) {
  if (!j->is_number()) j.fail("expected a number");
  const double v = j->get<double>();
  // Testing the accepted range and negating it makes NaN fail too, and the upper bound keeps the
  // cast to float in range.
  if (!(v >= 0 && v <= std::numeric_limits<float>::max())) j.fail("expected a number of 0 or more");
  return static_cast<float>(v);
}

Vec3 vec3(const JsonValue& j) {
  try {
    return detail::json_vec3(j.json());
  } catch (const FieldError& e) {
    j.fail(e.what());
  }
}

std::string state_name(const JsonValue& j) {
  if (!j->is_string() || j->get<std::string>().empty()) j.fail("expected a state name");
  return j->get<std::string>();
}

// A key may name just some channels, so the three tracks can differ in length and in key times.
void read_keys(const JsonValue& keys, AnimState& s) {
  if (!keys->is_array()) keys.fail("expected a list of {time, position, rotation, scale}");
  float last = 0;
  for (const JsonValue& key : keys.elements()) {
    key.only_keys({"time", "position", "rotation", "scale"}, "a key");
    if (!key.has("time")) key.fail("a key needs a \"time\"");
    const float t = number(key["time"]);
    // Equal times pass. With keys at 0, 1, 1 and 2, sampling approaches the first key at 1, then
    // jumps to the second at exactly 1.
    if (t < last) key["time"].fail("keys must be in order of time");
    last = t;
    for (auto [channel, track] : {std::pair{"position", &s.position},
                                  std::pair{"rotation", &s.rotation}, std::pair{"scale", &s.scale}})
      if (key.has(channel)) track->keys.emplace_back(t, vec3(key[channel]));
  }
}

AnimState read_state(const JsonValue& j, const AnimatorController::SpriteLoader& sprites) {
  j.only_keys({"name", "frames", "frameRate", "keys", "loop", "next", "length"}, "a state");
  AnimState s;
  if (!j.has("name")) j.fail("a state needs a \"name\"");
  s.name = state_name(j["name"]);
  if (j.has("loop")) {
    if (!j["loop"]->is_boolean()) j["loop"].fail("expected true or false");
    s.loop = j["loop"]->get<bool>();
  }
  // A null next counts as absent. As state_name refuses empty text, an empty next can stand for no
  // following state.
  if (j.has("next") && !j["next"]->is_null()) s.next = state_name(j["next"]);
  if (j.has("frameRate")) {
    s.frame_rate = number(j["frameRate"]);
    if (s.frame_rate <= 0) j["frameRate"].fail("expected frames per second above 0");
  }
  if (j.has("frames")) {
    const JsonValue frames = j["frames"];
    if (!frames->is_array()) frames.fail("expected a list of sprites");
    for (const JsonValue& frame : frames.elements()) {
      try {
        s.frames.push_back(sprites(frame.json()));
      } catch (const AssetError& e) {
        // Reports the loader's error at the frame that caused it.
        frame.fail(e.what());
      }
    }
  }
  if (j.has("keys")) read_keys(j["keys"], s);
  // Without an explicit length, a state lasts as long as its frames or its latest key, whichever
  // is longer: 6 frames at 12 per second take 0.5 s, but a key at 0.8 makes it 0.8. An explicit
  // length wins even when shorter.
  float length = static_cast<float>(s.frames.size()) / s.frame_rate;
  for (const KeyTrack* t : {&s.position, &s.rotation, &s.scale})
    if (!t->empty()) length = std::max(length, t->keys.back().first);
  s.length = j.has("length") ? number(j["length"]) : length;
  return s;
}

}  // namespace

Vec3 KeyTrack::sample(float t) const {
  if (keys.empty()) return {};
  // Outside its keys a track holds the nearest end value. These two returns also ensure that the
  // search below finds a later key with another before it.
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const auto& k) { return v < k.first; });
  auto lo = hi - 1;
  const float span = hi->first - lo->first;
  // For keys at 1 and 3, time 1.5 gives u = 0.25.
  const float u = span > 0 ? (t - lo->first) / span : 1.0f;
  return lo->second + (hi->second - lo->second) * u;
}

std::size_t AnimState::frame_at(float t) const {
  if (frames.empty()) return 0;
  // Negative times are clamped before the cast, since a negative float has no valid unsigned
  // value.
  const auto i = static_cast<std::size_t>(std::max(0.0f, std::floor(t * frame_rate)));
  // At 12 frames per second, time 0.5 gives index 6; with 4 frames a loop shows frame 2, otherwise
  // the last, 3, stays.
  return loop ? i % frames.size() : std::min(i, frames.size() - 1);
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const nlohmann::json& root,
                                                              const std::string& file,
                                                              const SpriteLoader& sprites) {
  try {
    return read(JsonValue(root, file), sprites);
  } catch (const LoadError& e) {
    throw AssetError(e.what());
  }
}

std::shared_ptr<AnimatorController> AnimatorController::read(const JsonValue& doc,
                                                             const SpriteLoader& sprites) {
  doc.only_keys({"defaultState", "states", "triggers"}, "an animation");
  const JsonValue states = doc["states"];
  // The default state falls back to the first one, so the list can't be empty.
  if (!states->is_array() || states.size() == 0)
    states.fail("expected a list of at least one state");
  auto c = std::make_shared<AnimatorController>();
  c->path = doc.file();
  std::set<std::string> names;
  for (const JsonValue& j : states.elements()) {
    AnimState s = read_state(j, sprites);
    // Names must be unique because find returns the first match.
    if (!names.insert(s.name).second) j["name"].fail("a second state named '" + s.name + "'");
    c->states_.push_back(std::move(s));
  }
  auto known = [&](const std::string& n, const JsonValue& at) {
    if (!names.count(n)) at.fail("no state named '" + n + "'");
  };
  // Checked once every state is read, so next may name a later state. Both lists share the same
  // order, so index i finds the JSON to blame.
  for (std::size_t i = 0; i < c->states_.size(); ++i)
    if (!c->states_[i].next.empty()) known(c->states_[i].next, states[i]["next"]);
  if (doc.has("triggers")) {
    const JsonValue t = doc["triggers"];
    if (!t->is_object()) t.fail("expected {\"Trigger\": \"State\", ...}");
    for (const auto& [trigger, target] : t.members()) {
      c->triggers_[trigger] = state_name(target);
      known(c->triggers_[trigger], target);
    }
  }
  c->default_state_ = c->states_.front().name;
  if (doc.has("defaultState")) {
    c->default_state_ = state_name(doc["defaultState"]);
    known(c->default_state_, doc["defaultState"]);
  }
  return c;
}

// The pointer refers into this controller's own list, so it must not outlive the controller.
const AnimState* AnimatorController::find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// Null means an unknown trigger, as read has already checked that each target exists.
const AnimState* AnimatorController::trigger_target(std::string_view trigger) const {
  auto it = triggers_.find(trigger);
  return it == triggers_.end() ? nullptr : find(it->second);
}

std::shared_ptr<AnimatorController> AnimatorController::parse_text(const std::string& text,
                                                                   const std::string& file,
                                                                   const SpriteLoader& sprites) {
  json doc;
  try {
    doc = parse_json_text(text, file);
  } catch (const LoadError& e) {
    throw AssetError(e.what());
  }
  return parse(doc, file, sprites);
}

std::shared_ptr<Asset> load_animator_controller(const nlohmann::json& description,
                                                const std::string& root,
                                                const AnimatorController::SpriteLoader& sprites) {
  const std::string file = asset_file_of(description, "an animation");
  return AnimatorController::parse_text(
      read_asset_file(asset_full_path(root, file), file, kMaxTextFileBytes), file, sprites);
}

}  // namespace engine
