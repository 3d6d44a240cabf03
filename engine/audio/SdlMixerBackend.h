// SdlMixerBackend: voices on SDL2_mixer channels. The device is opened in the clips' own format
// (float), so a clip's samples are handed to the mixer as they are (no copy, no conversion at play
// time), and the summed mix passes through the master Limiter before it reaches the device.
// Channels are many and grow when all are busy: one-shots must never cut each other off.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;

namespace engine {

class Log;

class SdlMixerBackend final : public AudioBackend {
 public:
  static constexpr int kInitialChannels = 32;

  // Opens the audio device; null (with a warning line saying why) when it cannot be opened.
  static std::unique_ptr<SdlMixerBackend> open(Log& log);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  const char* name() const override { return "sdl2_mixer"; }
  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  bool is_playing(VoiceId voice) const override;
  void set_looping(VoiceId voice, bool loop) override;
  void set_volume(VoiceId voice, float volume) override;
  void set_listener_volume(float volume) override;
  void update() override;

  int channel_count() const { return channels_; }

 private:
  explicit SdlMixerBackend(Log& log) : log_(log) {}
  struct Voice {
    int channel;
    std::shared_ptr<AudioClip> clip;
    uint64_t start_ms;
    bool loop;          // what the source wants now
    bool looping_play;  // whether the channel was started with endless loops
    float volume;
  };
  Mix_Chunk* chunk_for(const std::shared_ptr<AudioClip>& clip);
  int start_channel(Mix_Chunk* chunk, bool loop, float volume);
  bool owns_channel(VoiceId id, const Voice& v) const;

  Log& log_;
  std::unique_ptr<Limiter> limiter_;  // used on the audio thread only, between open and close
  int channels_ = 0;
  // Chunks point into their clip's samples; the entry keeps the clip alive while the chunk lives.
  std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, Mix_Chunk*>> chunks_;
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channel_owner_;
  VoiceId next_id_ = 1;
};

}  // namespace engine
