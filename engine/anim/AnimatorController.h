// AnimatorController: the states an Animator moves between, read from assets/anim/*.anim.json.
// A state shows sprite frames at a frame rate and/or plays transform keys (offsets added to the
// object's local position, rotation and scale while the state runs); triggers name target states.
//
//   {"defaultState": "Run",
//    "states": [{"name": "Run", "frames": ["art/run_1.png", "art/run_2.png"], "frameRate": 12},
//               {"name": "Jump", "loop": false, "next": "Run",
//                "keys": [{"time": 0, "position": [0, 0]}, {"time": 0.5, "position": [0, 1]},
//                         {"time": 1, "position": [0, 0], "rotation": [0, 0, 10]}]}],
//    "triggers": {"IsJump": "Jump", "IsRun": "Run"}}
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class JsonValue;
class Sprite;

// One animated channel: keys sorted by time, linear in between, held before the first key and
// after the last.
struct KeyTrack {
  std::vector<std::pair<float, Vec3>> keys;
  bool empty() const { return keys.empty(); }
  Vec3 sample(float t) const;
};

struct AnimState {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  float frame_rate = 12;  // frames per second
  KeyTrack position, rotation, scale;
  bool loop = true;
  std::string next;  // entered when a non-looping state ends; empty: hold the last pose
  float length = 0;  // seconds: "length", or the longest of keys and frames
  // Index into `frames` shown at `t` seconds into the state.
  std::size_t frame_at(float t) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "animation";
  using SpriteLoader = std::function<std::shared_ptr<Sprite>(const nlohmann::json& description)>;

  // Reads and checks a controller document. Sprite frames are decoded through `sprites`. Throws
  // AssetError "<file>: <JSON pointer>: <problem>".
  static std::shared_ptr<AnimatorController> parse(const nlohmann::json& doc,
                                                   const std::string& file,
                                                   const SpriteLoader& sprites);
  // The same from the file's text, as the asset decoder reads it.
  static std::shared_ptr<AnimatorController> parse_text(const std::string& text,
                                                        const std::string& file,
                                                        const SpriteLoader& sprites);

  const std::vector<AnimState>& states() const { return states_; }
  const AnimState* find(std::string_view name) const;
  // The state a trigger leads to, or null for a trigger this controller does not know.
  const AnimState* trigger_target(std::string_view trigger) const;
  const std::string& default_state() const { return default_state_; }

 private:
  static std::shared_ptr<AnimatorController> read(const JsonValue& doc,
                                                  const SpriteLoader& sprites);

  std::vector<AnimState> states_;
  std::map<std::string, std::string, std::less<>> triggers_;
  std::string default_state_;
};

// The asset decoder for kind "animation": the description is a path under `root` or {"file": PATH}.
std::shared_ptr<Asset> load_animator_controller(const nlohmann::json& description,
                                                const std::string& root,
                                                const AnimatorController::SpriteLoader& sprites);

}  // namespace engine
