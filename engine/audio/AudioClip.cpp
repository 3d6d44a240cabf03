#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr SDL_AudioFormat kFormat = AUDIO_F32SYS;
// How much of a file the converter takes at a time.
constexpr std::size_t kConvertPieceBytes = 64 * 1024;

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

// The whole frames of the file's samples, checked against what a clip may hold.
std::size_t checked_frames(const SDL_AudioSpec& description, const WavBuffer& wav,
                           const std::string& path) {
  const int frame_bytes = SDL_AUDIO_BITSIZE(description.format) / 8 * description.channels;
  if (frame_bytes <= 0) throw AssetError("clip '" + path + "': the WAV file has no sample format");
  if (description.freq < AudioClip::kMinFileSampleRate ||
      description.freq > AudioClip::kMaxFileSampleRate)
    throw AssetError("clip '" + path + "': sample rate " + std::to_string(description.freq) +
                     " Hz is outside the supported " +
                     std::to_string(AudioClip::kMinFileSampleRate) + ".." +
                     std::to_string(AudioClip::kMaxFileSampleRate) + " Hz");
  const std::size_t frames = wav.size / static_cast<Uint32>(frame_bytes);
  if (static_cast<double>(frames) / description.freq > AudioClip::kMaxSeconds)
    throw AssetError("clip '" + path + "': longer than the limit of " +
                     std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds");
  return frames;
}

// Frames at the mixer's rate that `frames` at the file's rate become.
std::size_t mixer_frames(std::size_t frames, int freq) {
  return static_cast<std::size_t>(
      std::llround(static_cast<double>(frames) * AudioClip::kSampleRate / std::max(1, freq)));
}

std::vector<float> convert(const SDL_AudioSpec& description, const WavBuffer& wav,
                           std::size_t in_frames, const std::string& path) {
  const std::size_t frame_bytes =
      static_cast<std::size_t>(SDL_AUDIO_BITSIZE(description.format) / 8 * description.channels);
  const std::size_t usable = in_frames * frame_bytes;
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
  const std::size_t wanted = mixer_frames(in_frames, description.freq) * AudioClip::kChannels;
  // The output grows into room made once. A file at the mixer's rate is fed a piece at a time and
  // drained after each, so the stream's own buffers stay a piece large instead of holding the
  // whole sound twice over; a resampled file goes in whole, as SDL's resampler shifts its output
  // by a fraction of a frame wherever a piece ends.
  std::vector<float> out;
  out.reserve(wanted);
  std::size_t got = 0;
  auto fail = [&] {
    return AssetError("clip '" + path + "': cannot convert its samples: " + sdl_error());
  };
  auto put = [&](const Uint8* bytes, std::size_t n) {
    if (SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(n)) != 0) throw fail();
  };
  auto drain = [&] {
    const int available = SDL_AudioStreamAvailable(stream.get());
    if (available <= 0) return;
    out.resize(got + static_cast<std::size_t>(available) / sizeof(float));
    const int n = SDL_AudioStreamGet(stream.get(), out.data() + got, available);
    if (n < 0) throw fail();
    got += static_cast<std::size_t>(n) / sizeof(float);
    out.resize(got);
  };
  const std::size_t piece =
      description.freq == AudioClip::kSampleRate
          ? std::max<std::size_t>(1, kConvertPieceBytes / frame_bytes) * frame_bytes
          : std::max<std::size_t>(1, usable);
  for (std::size_t at = 0; at < usable; at += piece) {
    put(wav.data + at, std::min(piece, usable - at));
    drain();
  }
  // SDL's resampler keeps its last few hundred frames back even when flushed; silence after the
  // sound pushes them out, and the output is then cut to the sound's exact length.
  const std::vector<Uint8> tail(
      static_cast<std::size_t>(std::max(1024, description.freq / 10)) * frame_bytes,
      description.format == AUDIO_U8 ? 0x80 : 0x00);
  put(tail.data(), tail.size());
  if (SDL_AudioStreamFlush(stream.get()) != 0) throw fail();
  drain();
  out.resize(std::min(got, wanted));
  out.shrink_to_fit();
  return out;
}

// Built byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
uint32_t little_endian_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// SDL allocates the length a chunk header claims before it reads the chunk, so 44 bytes claiming
// a 4 GB "data" chunk would allocate 4 GB. Every chunk of a RIFF file must fit in the file, and
// SDL sees nothing else: it also reads headerless files, whose first chunk it trusts blindly.
void check_chunk_lengths(const uint8_t* bytes, std::size_t size, const std::string& path) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    throw AssetError("clip '" + path + "': not a WAV file (it must start with RIFF and WAVE)");
  std::size_t at = 12;
  while (at + 8 <= size) {
    const uint64_t length = little_endian_u32(&bytes[at + 4]);
    const std::size_t room = size - at - 8;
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

AudioClip::AudioClip(std::size_t frames, std::string file) : frames_(frames) {
  path = std::move(file);
}

namespace {

// The file's samples as SDL reads them, after the checks every clip file passes.
void open_wav(const uint8_t* bytes, std::size_t size, const std::string& path,
              SDL_AudioSpec& format, WavBuffer& wav) {
  if (size == 0) throw AssetError("clip '" + path + "': the file is empty");
  check_chunk_lengths(bytes, size, path);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) throw AssetError("clip '" + path + "': " + sdl_error());
  if (!SDL_LoadWAV_RW(rw, 1, &format, &wav.data, &wav.size))
    throw AssetError("clip '" + path + "': not a readable WAV file: " + sdl_error());
}

std::string read_clip_file(const nlohmann::json& description, const std::string& root,
                           std::string& file) {
  file = asset_file_of(description, "a clip");
  return read_asset_file(asset_full_path(root, file), file, AudioClip::kMaxFileBytes);
}

const uint8_t* bytes_of(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace

std::shared_ptr<AudioClip> decode_wav(const std::vector<uint8_t>& bytes, const std::string& path) {
  return decode_wav(bytes.data(), bytes.size(), path);
}

std::shared_ptr<AudioClip> decode_wav(const uint8_t* bytes, std::size_t size,
                                      const std::string& path) {
  SDL_AudioSpec format{};
  WavBuffer wav;
  open_wav(bytes, size, path, format, wav);
  const std::size_t frames = checked_frames(format, wav, path);
  return std::make_shared<AudioClip>(convert(format, wav, frames, path), path);
}

std::shared_ptr<AudioClip> decode_wav_length(const uint8_t* bytes, std::size_t size,
                                             const std::string& path) {
  SDL_AudioSpec format{};
  WavBuffer wav;
  open_wav(bytes, size, path, format, wav);
  return std::make_shared<AudioClip>(mixer_frames(checked_frames(format, wav, path), format.freq),
                                     path);
}

std::shared_ptr<Asset> load_clip(const nlohmann::json& description, const std::string& root) {
  std::string file;
  const std::string bytes = read_clip_file(description, root, file);
  return decode_wav(bytes_of(bytes), bytes.size(), file);
}

std::shared_ptr<Asset> load_clip_length(const nlohmann::json& description,
                                        const std::string& root) {
  std::string file;
  const std::string bytes = read_clip_file(description, root, file);
  return decode_wav_length(bytes_of(bytes), bytes.size(), file);
}

}  // namespace engine
