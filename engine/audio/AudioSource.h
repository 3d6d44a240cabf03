// AudioSource: plays its own clip (looping or once) and any number of one-shots on its object.
// One-shots overlap each other and the source's clip and always play once, whatever `loop` says.
// As on the phone, a source stops sounding when it is disabled or its object deactivated, and
// with playOnAwake it starts its clip each time it becomes enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;
class AudioClip;
class TypeRegistry;

class AudioSource : public Component {
 public:
  // Fields "clip", "loop", "playOnAwake", "volume"; operations "Play", "Stop".
  static void register_type(TypeRegistry& types);

  // Starts the source's clip from the beginning (stopping it first if it plays). No clip: nothing.
  void play();
  // Stops the clip and every one-shot of this source.
  void stop();
  // Whether the clip or a one-shot of this source is sounding.
  bool is_playing() const;
  // Plays `clip` once at the source's volume, on top of whatever sounds.
  void play_one_shot(std::shared_ptr<AudioClip> clip);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the old one, as a source plays one clip of its own at a time.
  void set_clip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  // Switching looping off lets the cycle in progress finish.
  void set_loop(bool loop);
  float volume() const { return volume_; }
  void set_volume(float volume);
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool on) { play_on_awake_ = on; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  // "clip", "loop", "playing".
  void write_state(nlohmann::json& out) const override;

 private:
  Audio& audio() const;
  bool can_play(const char* what) const;
  float level() const;
  void forget_finished();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  bool play_on_awake_ = true;
  float volume_ = 1;
  VoiceId voice_ = 0;
  std::vector<VoiceId> one_shots_;
};

}  // namespace engine
