/*
 * Builds a controller from JSON and answers questions about its states at a given time.
 * load_animator_controller() reads the file, parse_text() turns it into JSON, and parse() checks
 * each value as it copies it, throwing AssetError at the first bad one. States are read before the
 * names in "next", "triggers" and "defaultState" are checked, so a state may name one listed after
 * it. Nothing changes states_ once parse() returns, so pointers from find() stay good for as long
 * as the controller lives.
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
#include "engine/platform/JsonText.h"

namespace engine {

namespace {

using nlohmann::json;

// Checks and converts single values. Each check takes the JSON pointer of its value, so fail() can
// say where in the file the problem is.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& pointer, const std::string& what) const {
    throw AssetError("animation '" + file_ + "' at " + (pointer.empty() ? "/" : pointer) + ": " +
                     what);
  }
  // Refusing unknown keys turns a misspelt optional key into an error instead of a silent default.
  // It also proves that the value is an object, which the callers' key lookups rely on.
  void only_keys(const json& j, const std::string& at, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(at, "expected an object");
    for (const auto& item : j.items()) {
      const std::string& k = item.key();  // not a structured binding: clang 14 cannot capture one
      if (std::none_of(keys.begin(), keys.end(), [&](const char* n) { return k == n; }))
        fail(at + "/" + k, "unknown key '" + k + "'");
    }
  }
  float number(const json& j, const std::string& at) {
    if (!j.is_number()) fail(at, "expected a number");
    const double v = j.get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // upper bound keeps the narrowing to float in range.
    if (!(v >= 0 && v <= std::numeric_limits<float>::max()))
      fail(at, "expected a number of 0 or more");
    return static_cast<float>(v);
  }
  Vec3 vec3(const json& j, const std::string& at) {
    try {
      return detail::json_vec3(j);
    } catch (const FieldError& e) {
      fail(at, e.what());
    }
  }
  std::string name(const json& j, const std::string& at) {
    if (!j.is_string() || j.get<std::string>().empty()) fail(at, "expected a state name");
    return j.get<std::string>();
  }

 private:
  std::string file_;
};

// Splits each key into separate tracks, so channels may have different times. In a state with
// positions at 0, 0.5 and 1 but a rotation only at 1, the rotation track has one key, and sample()
// holds that rotation from the start.
void read_keys(Reader& r, const json& keys, const std::string& at, AnimState& s) {
  if (!keys.is_array()) r.fail(at, "expected a list of {time, position, rotation, scale}");
  float last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string k = at + "/" + std::to_string(i);
    r.only_keys(keys[i], k, {"time", "position", "rotation", "scale"});
    if (!keys[i].contains("time")) r.fail(k, "a key needs a \"time\"");
    const float t = r.number(keys[i]["time"], k + "/time");
    // sample() searches by time and needs this order. Equal times are allowed and make a jump:
    // from that time on, the later key counts.
    if (t < last) r.fail(k + "/time", "keys must be in order of time");
    last = t;
    for (auto [channel, track] : {std::pair{"position", &s.position},
                                  std::pair{"rotation", &s.rotation}, std::pair{"scale", &s.scale}})
      if (keys[i].contains(channel))
        track->keys.emplace_back(t, r.vec3(keys[i][channel], k + "/" + channel));
  }
}

AnimState read_state(Reader& r, const json& j, const std::string& at,
                     const AnimatorController::SpriteLoader& sprites) {
  r.only_keys(j, at, {"name", "frames", "frameRate", "keys", "loop", "next", "length"});
  AnimState s;
  if (!j.contains("name")) r.fail(at, "a state needs a \"name\"");
  s.name = r.name(j["name"], at + "/name");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) r.fail(at + "/loop", "expected true or false");
    s.loop = j["loop"].get<bool>();
  }
  // A null "next" means the same as leaving it out.
  if (j.contains("next") && !j["next"].is_null()) s.next = r.name(j["next"], at + "/next");
  if (j.contains("frameRate")) {
    s.frame_rate = r.number(j["frameRate"], at + "/frameRate");
    // The length below divides by the frame rate, so zero cannot pass.
    if (s.frame_rate <= 0) r.fail(at + "/frameRate", "expected frames per second above 0");
  }
  if (j.contains("frames")) {
    const json& frames = j["frames"];
    if (!frames.is_array()) r.fail(at + "/frames", "expected a list of sprites");
    for (std::size_t i = 0; i < frames.size(); ++i) {
      try {
        s.frames.push_back(sprites(frames[i]));
      } catch (const AssetError& e) {
        // Raised again so that the message names this file and the frame's place in the list,
        // along with the sprite's own error.
        r.fail(at + "/frames/" + std::to_string(i), e.what());
      }
    }
  }
  if (j.contains("keys")) read_keys(r, j["keys"], at + "/keys", s);
  // Six frames at 12 per second give 0.5 s; a last key at 1 s stretches that to 1 s. An explicit
  // "length" wins over both, even when it is shorter.
  float length = static_cast<float>(s.frames.size()) / s.frame_rate;
  for (const KeyTrack* t : {&s.position, &s.rotation, &s.scale})
    if (!t->empty()) length = std::max(length, t->keys.back().first);
  s.length = j.contains("length") ? r.number(j["length"], at + "/length") : length;
  return s;
}

}  // namespace

Vec3 KeyTrack::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // The two returns above leave t strictly inside the track, so hi is neither the first key nor
  // the end, and hi - 1 is valid. Between y 1 at 0.5 s and y 0 at 1 s, a t of 0.75 gives u 0.5 and
  // y 0.5.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const auto& k) { return v < k.first; });
  auto lo = hi - 1;
  const float span = hi->first - lo->first;
  const float u = span > 0 ? (t - lo->first) / span : 1.0f;
  return lo->second + (hi->second - lo->second) * u;
}

std::size_t AnimState::frame_at(float t) const {
  // Without frames, the modulo below would divide by zero and size() - 1 would wrap round.
  if (frames.empty()) return 0;
  const auto i = static_cast<std::size_t>(std::max(0.0f, std::floor(t * frame_rate)));
  // With 4 frames at 12 per second, 0.4 s gives index 4: a looping state shows frame 0 again, any
  // other holds frame 3.
  return loop ? i % frames.size() : std::min(i, frames.size() - 1);
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const nlohmann::json& doc,
                                                              const std::string& file,
                                                              const SpriteLoader& sprites) {
  Reader r(file);
  r.only_keys(doc, "", {"defaultState", "states", "triggers"});
  // At least one state is required because the first one serves as the default below.
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    r.fail("/states", "expected a list of at least one state");
  auto c = std::make_shared<AnimatorController>();
  c->path = file;
  std::set<std::string> names;
  for (std::size_t i = 0; i < doc["states"].size(); ++i) {
    const std::string at = "/states/" + std::to_string(i);
    AnimState s = read_state(r, doc["states"][i], at, sprites);
    // find() returns the first match, so a second state of the same name could never be reached.
    if (!names.insert(s.name).second) r.fail(at + "/name", "a second state named '" + s.name + "'");
    c->states_.push_back(std::move(s));
  }
  auto known = [&](const std::string& n, const std::string& at) {
    if (!names.count(n)) r.fail(at, "no state named '" + n + "'");
  };
  for (std::size_t i = 0; i < c->states_.size(); ++i)
    if (!c->states_[i].next.empty())
      known(c->states_[i].next, "/states/" + std::to_string(i) + "/next");
  if (doc.contains("triggers")) {
    const json& t = doc["triggers"];
    if (!t.is_object()) r.fail("/triggers", "expected {\"Trigger\": \"State\", ...}");
    for (auto& [trigger, target] : t.items()) {
      const std::string at = "/triggers/" + trigger;
      c->triggers_[trigger] = r.name(target, at);
      known(c->triggers_[trigger], at);
    }
  }
  c->default_state_ = c->states_.front().name;
  if (doc.contains("defaultState")) {
    c->default_state_ = r.name(doc["defaultState"], "/defaultState");
    known(c->default_state_, "/defaultState");
  }
  return c;
}

const AnimState* AnimatorController::find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// parse() has checked that each target exists, so null here means an unknown trigger.
const AnimState* AnimatorController::trigger_target(std::string_view trigger) const {
  auto it = triggers_.find(trigger);
  return it == triggers_.end() ? nullptr : find(it->second);
}

std::shared_ptr<AnimatorController> AnimatorController::parse_text(const std::string& text,
                                                                   const std::string& file,
                                                                   const SpriteLoader& sprites) {
  json doc;
  try {
    doc = parse_json_document(text);
  } catch (const JsonTextError& e) {
    // Laid out like Reader::fail(), so broken JSON and bad values are reported in the same form.
    throw AssetError("animation '" + file + "' at " + (e.where.empty() ? "/" : e.where) + ": " +
                     e.problem);
  }
  return parse(doc, file, sprites);
}

std::shared_ptr<Asset> load_animator_controller(const nlohmann::json& description,
                                                const std::string& root,
                                                const AnimatorController::SpriteLoader& sprites) {
  // Errors and the controller's path use this name from the description; the full path serves only
  // for reading.
  const std::string file = asset_file_of(description, "an animation");
  return AnimatorController::parse_text(
      read_asset_file(asset_full_path(root, file), file, kMaxTextFileBytes), file, sprites);
}

}  // namespace engine
