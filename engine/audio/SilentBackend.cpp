/*
 * Keeps a table of voices timed against the real clock, with no sound produced. A voice ends by
 * the clock passing its end time, so queries need no update call; update only drops ended entries.
 */
#include "engine/audio/SilentBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/time/Clock.h"

namespace engine {

VoiceId SilentBackend::play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  const VoiceId id = next_id_++;
  const double now = clock_.real_time();
  const double length = clip ? clip->length() : 0.0;
  // A null clip has length 0, so its loop request is dropped and the voice has already ended when
  // play returns its id.
  voices_[id] = Voice{now, length, volume, loop && length > 0, now + length};
  return id;
}

void SilentBackend::stop(VoiceId voice) {
  voices_.erase(voice);
}

bool SilentBackend::playing(const Voice& v) const {
  return v.loop || clock_.real_time() < v.end;
}

bool SilentBackend::is_playing(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && playing(it->second);
}

void SilentBackend::set_looping(VoiceId voice, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !playing(it->second)) return;
  Voice& v = it->second;
  if (v.loop == loop || v.length <= 0) return;
  const double now = clock_.real_time();
  if (loop) {
    // Looping again from the cycle in progress: the cycle start stays where it was.
    v.start = v.end - v.length;
  } else {
    // The cycle in progress plays to its end.
    const double cycles = std::floor((now - v.start) / v.length) + 1;
    // Started at 10 with length 2 and unlooped at 15.5: floor(5.5 / 2) + 1 = 3 cycles, so it ends
    // at 16.
    v.end = v.start + cycles * v.length;
  }
  v.loop = loop;
}

void SilentBackend::set_volume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentBackend::update() {
  std::erase_if(voices_, [this](const auto& kv) { return !playing(kv.second); });
}

}  // namespace engine
