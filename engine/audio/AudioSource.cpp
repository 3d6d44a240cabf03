/*
 * Turns a component's play and stop requests into voices on the Audio subsystem's backend. voice_
 * is the voice of the source's own clip, and one_shots_ lists those laid over it; either may hold
 * ids that have finished, which the backend reports as not playing. Starts go through Audio so
 * that they are recorded, while stops and changes go straight to the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

void AudioSource::register_type(TypeRegistry& types) {
  types.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip_)
      .field("loop", &AudioSource::loop_)
      .field("playOnAwake", &AudioSource::play_on_awake_)
      .field("volume", &AudioSource::volume_)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
}

Audio& AudioSource::audio() const {
  return game().require<Audio>();
}

bool AudioSource::can_play(const char* what) const {
  if (is_active_and_enabled()) return true;
  game().log().warning(std::string("Can not ") + what + " a disabled audio source (" +
                       object().path() + ")");
  return false;
}

float AudioSource::level() const {
  // The registered "volume" field is bound to volume_ itself, so a value may get there without the
  // clamp in set_volume(): 1.5 plays as 1 and NaN as 0.
  return std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::forget_finished() {
  const AudioBackend& b = audio().backend();
  // Run before a one-shot is added, so the list does not grow with every sound a long-lived source
  // has played.
  std::erase_if(one_shots_, [&](VoiceId v) { return !b.is_playing(v); });
}

void AudioSource::play() {
  // The clip is tested first, so a source without one returns with no warning even when it is
  // disabled.
  if (!clip_ || !can_play("play")) return;
  Audio& a = audio();
  // The old id is about to be overwritten; a voice left running here could no longer be stopped by
  // this source.
  if (voice_) a.backend().stop(voice_);
  voice_ = a.play(clip_, object(), false, loop_, level());
}

void AudioSource::stop() {
  // With nothing started there is no need to look up the subsystem. A second stop(), as when
  // on_destroy() follows on_disable(), ends here.
  if (!voice_ && one_shots_.empty()) return;
  AudioBackend& b = audio().backend();
  if (voice_) b.stop(voice_);
  voice_ = 0;
  for (VoiceId v : one_shots_) b.stop(v);
  one_shots_.clear();
}

bool AudioSource::is_playing() const {
  if (!voice_ && one_shots_.empty()) return false;
  const AudioBackend& b = audio().backend();
  if (voice_ && b.is_playing(voice_)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(),
                     [&](VoiceId v) { return b.is_playing(v); });
}

void AudioSource::play_one_shot(std::shared_ptr<AudioClip> clip) {
  if (!clip) {
    game().log().warning("PlayOneShot was called with no clip on " + object().path());
    return;
  }
  if (!can_play("play a one-shot on")) return;
  forget_finished();
  one_shots_.push_back(audio().play(clip, object(), true, false, level()));
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves it playing. A different clip is not started until play() is
  // called, and one-shots go on.
  if (clip == clip_) return;
  if (voice_) audio().backend().stop(voice_);
  voice_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (voice_) audio().backend().set_looping(voice_, loop);
}

void AudioSource::set_volume(float volume) {
  // The clamped value is stored even with no voice, and the next play picks it up through level().
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (!voice_ && one_shots_.empty()) return;
  AudioBackend& b = audio().backend();
  if (voice_) b.set_volume(voice_, volume_);
  for (VoiceId v : one_shots_) b.set_volume(v, volume_);
}

void AudioSource::on_enable() {
  if (play_on_awake_ && clip_) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::on_destroy() {
  stop();
}

void AudioSource::write_state(nlohmann::json& out) const {
  out["clip"] = clip_ ? nlohmann::json(clip_->path) : nlohmann::json();
  out["loop"] = loop_;
  out["playing"] = is_playing();
}

}  // namespace engine
