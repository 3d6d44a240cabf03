// AudioBackend: where voices actually sound. The window uses SDL2_mixer; headless runs, and
// windows whose audio device will not open, use the silent backend, which only keeps time.
// A voice is one playing of one clip; its id is never reused, so a stale id is simply not playing.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;  // 0: no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Starts `clip` at `volume` (0..1 before the listener volume); a looping voice plays until
  // stopped or until its looping is switched off, then ends with the cycle it is in.
  virtual VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool is_playing(VoiceId voice) const = 0;
  virtual void set_looping(VoiceId voice, bool loop) = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;
  // Scales every voice, 0..1.
  virtual void set_listener_volume(float volume) = 0;
  // Once a frame on the main thread: retire finished voices and their buffers.
  virtual void update() {}
};

}  // namespace engine
