#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr SDL_AudioFormat kFormat = AUDIO_F32SYS;

std::string sdl_error() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

// Frees what SDL_LoadWAV_RW allocated on every path out of decode_wav.
struct WavBuffer {
  Uint8* data = nullptr;
  Uint32 size = 0;
  ~WavBuffer() {
    if (data) SDL_FreeWAV(data);
  }
};

struct StreamDeleter {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

std::vector<float> convert(const SDL_AudioSpec& description, const WavBuffer& wav,
                           const std::string& path) {
  const int frame_bytes = SDL_AUDIO_BITSIZE(description.format) / 8 * description.channels;
  if (frame_bytes <= 0) throw AssetError("clip '" + path + "': the WAV file has no sample format");
  if (description.freq < AudioClip::kMinFileSampleRate ||
      description.freq > AudioClip::kMaxFileSampleRate)
    throw AssetError("clip '" + path + "': sample rate " + std::to_string(description.freq) +
                     " Hz is outside the supported " +
                     std::to_string(AudioClip::kMinFileSampleRate) + ".." +
                     std::to_string(AudioClip::kMaxFileSampleRate) + " Hz");
  const Uint32 usable = wav.size - wav.size % static_cast<Uint32>(frame_bytes);
  if (static_cast<double>(usable / static_cast<Uint32>(frame_bytes)) / description.freq >
      AudioClip::kMaxSeconds)
    throw AssetError("clip '" + path + "': longer than the limit of " +
                     std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds");
  if (description.format == kFormat && description.channels == AudioClip::kChannels &&
      description.freq == AudioClip::kSampleRate) {
    std::vector<float> out(usable / sizeof(float));
    // An empty "data" chunk leaves SDL's buffer null: a silent clip, nothing to copy.
    if (!out.empty()) std::memcpy(out.data(), wav.data, out.size() * sizeof(float));
    return out;
  }
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
      SDL_NewAudioStream(description.format, description.channels, description.freq, kFormat,
                         AudioClip::kChannels, AudioClip::kSampleRate));
  if (!stream)
    throw AssetError("clip '" + path + "': cannot convert its sample format: " + sdl_error());
  // SDL's resampler keeps its last few hundred frames back even when flushed; silence after the
  // sound pushes them out, and the output is then cut to the sound's exact length.
  const std::size_t in_frames = usable / static_cast<Uint32>(frame_bytes);
  const auto out_frames = static_cast<std::size_t>(std::llround(
      static_cast<double>(in_frames) * AudioClip::kSampleRate / std::max(1, description.freq)));
  const std::vector<Uint8> tail(
      static_cast<std::size_t>(std::max(1024, description.freq / 10) * frame_bytes),
      description.format == AUDIO_U8 ? 0x80 : 0x00);
  if ((usable > 0 && SDL_AudioStreamPut(stream.get(), wav.data, static_cast<int>(usable)) != 0) ||
      SDL_AudioStreamPut(stream.get(), tail.data(), static_cast<int>(tail.size())) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    throw AssetError("clip '" + path + "': cannot convert its samples: " + sdl_error());
  std::vector<float> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                         sizeof(float));
  const int got =
      SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size() * sizeof(float)));
  if (got < 0) throw AssetError("clip '" + path + "': cannot convert its samples: " + sdl_error());
  out.resize(
      std::min(static_cast<std::size_t>(got) / sizeof(float), out_frames * AudioClip::kChannels));
  return out;
}

uint32_t little_endian_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// SDL allocates the length a chunk header claims before it reads the chunk, so 44 bytes claiming
// a 4 GB "data" chunk would allocate 4 GB. Every chunk of a RIFF file must fit in the file, and
// SDL sees nothing else: it also reads headerless files, whose first chunk it trusts blindly.
void check_chunk_lengths(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw AssetError("clip '" + path + "': not a WAV file (it must start with RIFF and WAVE)");
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint64_t length = little_endian_u32(&bytes[at + 4]);
    const std::size_t room = bytes.size() - at - 8;
    if (length > room)
      throw AssetError("clip '" + path + "': the WAV chunk at byte " + std::to_string(at) +
                       " claims " + std::to_string(length) + " bytes but only " +
                       std::to_string(room) + " follow it");
    at += 8 + static_cast<std::size_t>(length) + (length & 1);
  }
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, std::string file)
    : samples_(std::move(samples)), frames_(samples_.size() / kChannels) {
  path = std::move(file);
}

void AudioClip::drop_samples() {
  std::vector<float>().swap(samples_);
}

std::shared_ptr<AudioClip> decode_wav(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (bytes.empty()) throw AssetError("clip '" + path + "': the file is empty");
  check_chunk_lengths(bytes, path);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw AssetError("clip '" + path + "': " + sdl_error());
  SDL_AudioSpec format{};
  WavBuffer wav;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &wav.data, &wav.size))
    throw AssetError("clip '" + path + "': not a readable WAV file: " + sdl_error());
  return std::make_shared<AudioClip>(convert(format, wav, path), path);
}

std::shared_ptr<Asset> load_clip(const nlohmann::json& description, const std::string& root) {
  const std::string file = asset_file_of(description, "a clip");
  const std::string bytes =
      read_asset_file(asset_full_path(root, file), file, AudioClip::kMaxFileBytes);
  return decode_wav(std::vector<uint8_t>(bytes.begin(), bytes.end()), file);
}

std::shared_ptr<Asset> load_clip_length(const nlohmann::json& description,
                                        const std::string& root) {
  auto asset = load_clip(description, root);
  static_cast<AudioClip&>(*asset).drop_samples();
  return asset;
}

}  // namespace engine
