/*
 * Passes play requests and the listener volume on to the backend, and notes each request for the
 * state dump before the backend is asked, so plays that start no sound are listed too.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/time/Clock.h"

namespace engine {

Audio::Audio(const Clock& clock, std::unique_ptr<AudioBackend> backend)
    : clock_(clock), backend_(std::move(backend)) {
  // Brings the backend to the starting level, so that mixer and getter agree before the first
  // set_listener_volume().
  backend_->set_listener_volume(listener_volume_);
}

void Audio::set_listener_volume(float volume) {
  // NaN would pass a plain clamp and reach the mixer as garbage.
  listener_volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  backend_->set_listener_volume(listener_volume_);
}

VoiceId Audio::play(const std::shared_ptr<AudioClip>& clip, const Object& source, bool one_shot,
                    bool loop, float volume) {
  plays_.push(
      SoundRecord{clip ? clip->path : std::string(), source.path(), one_shot, clock_.real_time()});
  // A one-shot is started without looping even when the caller passes loop as true.
  return backend_->play(clip, volume, loop && !one_shot);
}

void Audio::write_state(nlohmann::json& root) const {
  auto sounds = nlohmann::json::array();
  for (const auto& p : plays_.entries())
    sounds.push_back(
        {{"clip", p.clip}, {"source", p.source}, {"oneShot", p.one_shot}, {"at", p.at}});
  root["sounds"] = std::move(sounds);
  root["volume"] = listener_volume_;
  // The key is absent until the record has dropped at least one play.
  if (plays_.dropped() > 0) root["soundsDropped"] = plays_.dropped();
}

}  // namespace engine
