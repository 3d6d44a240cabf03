#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms at 44.1 kHz: short enough for taps to feel direct

// SDL2_mixer and its codec libraries are opened only when a window run opens a sound device
// (see SharedLibrary); headless runs and tests never load them.
struct MixerApi {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&Mix_MasterVolume) MasterVolume = nullptr;
  decltype(&Mix_SetPostMix) SetPostMix = nullptr;
};

#ifdef __EMSCRIPTEN__
// A page cannot open libraries: the web build links SDL2_mixer into the program.
const ProcessLibrary<MixerApi>& load_mixer() {
  static const ProcessLibrary<MixerApi> linked{
      .api = {&Mix_OpenAudioDevice, &Mix_AllocateChannels, &Mix_HaltChannel, &Mix_FreeChunk,
              &Mix_CloseAudio, &Mix_QuickLoad_RAW, &Mix_Playing, &Mix_Volume, &Mix_PlayChannelTimed,
              &Mix_ExpireChannel, &Mix_MasterVolume, &Mix_SetPostMix},
      .error = {}};
  return linked;
}
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

const ProcessLibrary<MixerApi>& load_mixer() {
  static const ProcessLibrary<MixerApi>* loaded = open_process_library<MixerApi>(
      kMixerLibrary, [](const SharedLibrary& lib, MixerApi& api, std::string& error) {
        return lib.bind(api.OpenAudioDevice, "Mix_OpenAudioDevice", error) &&
               lib.bind(api.AllocateChannels, "Mix_AllocateChannels", error) &&
               lib.bind(api.HaltChannel, "Mix_HaltChannel", error) &&
               lib.bind(api.FreeChunk, "Mix_FreeChunk", error) &&
               lib.bind(api.CloseAudio, "Mix_CloseAudio", error) &&
               lib.bind(api.QuickLoad_RAW, "Mix_QuickLoad_RAW", error) &&
               lib.bind(api.Playing, "Mix_Playing", error) &&
               lib.bind(api.Volume, "Mix_Volume", error) &&
               lib.bind(api.PlayChannelTimed, "Mix_PlayChannelTimed", error) &&
               lib.bind(api.ExpireChannel, "Mix_ExpireChannel", error) &&
               lib.bind(api.MasterVolume, "Mix_MasterVolume", error) &&
               lib.bind(api.SetPostMix, "Mix_SetPostMix", error);
      });
  return *loaded;
}
#endif

const MixerApi& mixer() {
  return load_mixer().api;
}

int mixer_volume(float v) {
  // 0.5 becomes 64 of the mixer's 128. The clamp matters below zero too, because SDL2_mixer takes
  // a negative volume as a query and changes nothing.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Runs on SDL's audio thread after the channels are summed, before the device converts the
// stream to its own format: the only place the whole mix can be kept under full scale.
void limit_mix(void* limiter, Uint8* stream, int bytes) {
  static_cast<Limiter*>(limiter)->process(
      reinterpret_cast<float*>(stream),
      static_cast<std::size_t>(bytes) / (sizeof(float) * AudioClip::kChannels));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(Log& log) {
  if (!load_mixer().ready()) {
    log.warning("audio: " + load_mixer().error + "; sounds are silent for this run");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning(std::string("audio: cannot start SDL audio (") + SDL_GetError() +
                "); sounds are silent for this run");
    return nullptr;
  }
  // No format changes allowed: SDL converts to the device itself, and the clips' samples can be
  // handed to the mixer untouched. Float, because SDL sums float channels without clamping:
  // overlapping sounds stay whole until the limiter brings the sum under full scale.
  if (mixer().OpenAudioDevice(AudioClip::kSampleRate, AUDIO_F32SYS, AudioClip::kChannels,
                              kChunkFrames, nullptr, 0) != 0) {
    log.warning(std::string("audio: cannot open the audio device (") + SDL_GetError() +
                "); sounds are silent for this run");
    // Left running on purpose: quitting it joins SDL's device-watching thread, which sleeps in
    // steps of 100 ms, and the window's first frame would wait for it. The process's end
    // stops it.
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend(log));
  b->limiter_ = std::make_unique<Limiter>(
      LimiterSettings{.sample_rate = AudioClip::kSampleRate, .channels = AudioClip::kChannels});
  mixer().SetPostMix(limit_mix, b->limiter_.get());
  log.info("audio: device f32 " + std::to_string(AudioClip::kSampleRate) + " Hz, " +
           std::to_string(AudioClip::kChannels) + " channels, mix limited to " +
           std::to_string(LimiterSettings{}.ceiling).substr(0, 4) + " of full scale");
  b->channels_ = mixer().AllocateChannels(kInitialChannels);
  b->channel_owner_.assign(static_cast<std::size_t>(b->channels_), 0);
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  mixer().SetPostMix(nullptr, nullptr);
  mixer().HaltChannel(-1);
  voices_.clear();
  for (auto& [clip, entry] : chunks_) mixer().FreeChunk(entry.second);
  chunks_.clear();
  mixer().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunk_for(const std::shared_ptr<AudioClip>& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.second;
  // The chunk points at the clip's own samples, and the cast only satisfies the mixer's signature.
  // The samples must not be dropped or changed while the chunk exists.
  Mix_Chunk* chunk = mixer().QuickLoad_RAW(const_cast<Uint8*>(clip->data()),
                                           static_cast<Uint32>(clip->byte_size()));
  if (!chunk) {
    log_.warning("audio: cannot play '" + clip->path + "': " + SDL_GetError());
    return nullptr;
  }
  // Holding the clip also keeps its address, the map's key, from being taken by another clip.
  chunks_[clip.get()] = {clip, chunk};
  return chunk;
}

int SdlMixerBackend::start_channel(Mix_Chunk* chunk, bool loop, float volume) {
  int ch = 0;
  while (ch < channels_ && mixer().Playing(ch)) ++ch;
  // All channels are busy, so their number is doubled: with 32 in use it becomes 64, and ch = 32
  // is the first new one.
  if (ch == channels_) {
    channels_ = mixer().AllocateChannels(channels_ * 2);
    channel_owner_.resize(static_cast<std::size_t>(channels_), 0);
    if (ch >= channels_) {
      log_.warning(std::string("audio: no free channel: ") + SDL_GetError());
      return -1;
    }
  }
  // The level is set while the channel is still silent, so no sample plays at the level its
  // previous voice had.
  mixer().Volume(ch, mixer_volume(volume));
  // Loops of -1 repeat without end and 0 plays once; the last -1 sets no time limit.
  if (mixer().PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) {
    log_.warning(std::string("audio: cannot start a channel: ") + SDL_GetError());
    return -1;
  }
  return ch;
}

VoiceId SdlMixerBackend::play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  // An id is used up even when nothing can start. The caller then holds a nonzero id that
  // is_playing() reports as false.
  const VoiceId id = next_id_++;
  if (!clip || clip->frames() == 0) return id;
  Mix_Chunk* chunk = chunk_for(clip);
  if (!chunk) return id;
  const int ch = start_channel(chunk, loop, volume);
  if (ch < 0) return id;
  // This may replace the id of a finished voice that update() has not retired yet; that voice no
  // longer owns the channel from here on.
  channel_owner_[static_cast<std::size_t>(ch)] = id;
  voices_[id] = Voice{ch, clip, SDL_GetTicks64(), loop, loop, volume};
  return id;
}

bool SdlMixerBackend::owns_channel(VoiceId id, const Voice& v) const {
  // The mixer knows only that a channel is busy, not for whom, so the owner entry has to match as
  // well.
  return v.channel >= 0 && channel_owner_[static_cast<std::size_t>(v.channel)] == id &&
         mixer().Playing(v.channel);
}

void SdlMixerBackend::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Without this test a finished voice could halt a newer one on the same channel.
  if (owns_channel(voice, it->second)) {
    mixer().HaltChannel(it->second.channel);
    channel_owner_[static_cast<std::size_t>(it->second.channel)] = 0;
  }
  voices_.erase(it);
}

bool SdlMixerBackend::is_playing(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // A voice switched to looping after it started is restarted by update() when it ends.
  return owns_channel(voice, it->second) || it->second.loop;
}

void SdlMixerBackend::set_looping(VoiceId voice, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.loop == loop) return;
  Voice& v = it->second;
  v.loop = loop;
  // A channel started for a single pass needs no change: it ends by itself, and update() restarts
  // it if loop is set by then.
  if (!v.looping_play || !owns_channel(voice, v)) return;
  if (loop) {
    // Cancels the expiry that an earlier switch to not looping may have set.
    mixer().ExpireChannel(v.channel, -1);
    return;
  }
  // Let the cycle in progress finish, then halt the endless channel.
  const auto length_ms = static_cast<uint64_t>(std::ceil(v.clip->length() * 1000.0));
  if (length_ms == 0) return;
  const uint64_t elapsed = SDL_GetTicks64() - v.start_ms;
  // For a 2000 ms clip after 4500 ms, 4500 % 2000 = 500, so 1500 ms remain. Exactly on a cycle's
  // end the result is a full cycle, never 0.
  const uint64_t remaining = length_ms - elapsed % length_ms;
  mixer().ExpireChannel(v.channel, static_cast<int>(remaining));
}

void SdlMixerBackend::set_volume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Kept even if the channel has ended, because update() restarts a looping voice at this level.
  it->second.volume = volume;
  if (owns_channel(voice, it->second)) mixer().Volume(it->second.channel, mixer_volume(volume));
}

void SdlMixerBackend::set_listener_volume(float volume) {
  mixer().MasterVolume(mixer_volume(volume));
}

void SdlMixerBackend::update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (owns_channel(it->first, v)) {
      ++it;
      continue;
    }
    // Clears the entry only if it still names this voice; another voice may have taken the channel
    // since.
    if (v.channel >= 0 && channel_owner_[static_cast<std::size_t>(v.channel)] == it->first)
      channel_owner_[static_cast<std::size_t>(v.channel)] = 0;
    // Reached when looping was switched on during a single pass. The voice keeps its id, so its
    // source can still control it.
    if (v.loop) {
      Mix_Chunk* chunk = chunk_for(v.clip);
      const int ch = chunk ? start_channel(chunk, true, v.volume) : -1;
      if (ch >= 0) {
        channel_owner_[static_cast<std::size_t>(ch)] = it->first;
        v.channel = ch;
        v.start_ms = SDL_GetTicks64();
        // The new channel is endless, so set_looping() must now set an expiry to end it.
        v.looping_play = true;
        ++it;
        continue;
      }
    }
    // A restart that found no chunk or channel ends up here too. Erasing lets go of the clip, so
    // the sweep below can free its chunk in the same call.
    it = voices_.erase(it);
  }
  // A chunk whose clip nothing else holds is no longer playing anywhere: free it with its clip.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // Each voice holds its clip as well, so a count of 1 is the cache's own reference. FreeChunk
    // comes before erase, which may destroy the samples the chunk points to.
    if (it->second.first.use_count() == 1) {
      mixer().FreeChunk(it->second.second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
