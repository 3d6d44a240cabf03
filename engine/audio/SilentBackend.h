// SilentBackend: plays nothing but keeps each voice's timing in real time (sound is not slowed
// by the game's time scale), so is_playing answers as it would with a sound card. Headless runs
// use it; so does a window whose audio device cannot be opened.
#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Clock;

class SilentBackend final : public AudioBackend {
 public:
  explicit SilentBackend(const Clock& clock) : clock_(clock) {}
  const char* name() const override { return "silent"; }

  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  bool is_playing(VoiceId voice) const override;
  void set_looping(VoiceId voice, bool loop) override;
  void set_volume(VoiceId voice, float volume) override;
  void set_listener_volume(float volume) override { listener_volume_ = volume; }
  void update() override;

  std::size_t voice_count() const { return voices_.size(); }
  float listener_volume() const { return listener_volume_; }

 private:
  struct Voice {
    double start;   // real time the voice began
    double length;  // seconds of one cycle
    float volume;
    bool loop;
    double end;  // real time it ends; unused while looping
  };
  bool playing(const Voice& v) const;

  const Clock& clock_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_id_ = 1;
  float listener_volume_ = 1;
};

}  // namespace engine
