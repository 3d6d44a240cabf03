// Audio: the subsystem behind every AudioSource. It owns the backend, the global listener volume
// (the game's mute switch: 0..1, starts at 1 each run, never stored) and the record of the plays
// that the state dump lists under "sounds" (the newest ones of a long run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

class AudioClip;
class Clock;
class Object;

struct SoundRecord {
  std::string clip;    // asset path of the clip
  std::string source;  // path of the object whose source played it
  bool one_shot = false;
  double at = 0;  // real time, seconds
};

class Audio final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Audio", "engine::install_audio(game, headless)"};

  Audio(const Clock& clock, std::unique_ptr<AudioBackend> backend);

  // Clamped to 0..1; applies at once to every voice, playing or not yet started.
  void set_listener_volume(float volume);
  float listener_volume() const { return listener_volume_; }

  // Starts a voice for the source on `source` and records it.
  VoiceId play(const std::shared_ptr<AudioClip>& clip, const Object& source, bool one_shot,
               bool loop, float volume);
  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }
  const std::vector<SoundRecord>& plays() const { return plays_.entries(); }

  void late_update() override { backend_->update(); }
  // "sounds": [{clip, source, oneShot, at}], "volume": the listener volume, and "soundsDropped"
  // once a long run has left older plays out.
  void write_state(nlohmann::json& root) const override;

 private:
  const Clock& clock_;
  std::unique_ptr<AudioBackend> backend_;
  float listener_volume_ = 1;
  RecentRecord<SoundRecord> plays_;
};

}  // namespace engine
