// AudioClip: a sound decoded from a WAV file into memory, converted once to the mixer's format
// (32-bit float stereo at 44.1 kHz) so that playing it never converts on the main thread. The
// mixer sums in float so that overlapping sounds keep their shape until the master limiter.
// Decoding touches no shared state and may run on the scene-loading worker thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  // What a clip file may hold. Rates outside this range overflow SDL's resampler or blow a short
  // file up into gigabytes; sounds longer than the limit are music files that do not belong here.
  static constexpr int kMinFileSampleRate = 8000;
  static constexpr int kMaxFileSampleRate = 192000;
  static constexpr double kMaxSeconds = 600;
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  // Interleaved stereo samples in the mixer's format; `path` names the file for error lines.
  AudioClip(std::vector<float> samples, std::string path);
  // Only the length, in frames at the mixer's rate: all that a game without a sound device needs.
  AudioClip(std::size_t frames, std::string path);

  // Full scale is -1..1.
  const std::vector<float>& samples() const { return samples_; }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(samples_.data()); }
  std::size_t byte_size() const { return samples_.size() * sizeof(float); }
  std::size_t frames() const { return frames_; }
  // Seconds of sound.
  double length() const { return static_cast<double>(frames()) / kSampleRate; }

 private:
  std::vector<float> samples_;
  std::size_t frames_ = 0;
};

// Decodes a WAV file held in memory (any format SDL reads: PCM, float, ADPCM, any rate and
// channel count). `path` is the asset path recorded on the clip and named in errors.
// Throws AssetError.
std::shared_ptr<AudioClip> decode_wav(const std::vector<uint8_t>& bytes, const std::string& path);
std::shared_ptr<AudioClip> decode_wav(const uint8_t* bytes, std::size_t size,
                                      const std::string& path);
// The same checks and the same length, without the samples: nothing is converted.
std::shared_ptr<AudioClip> decode_wav_length(const uint8_t* bytes, std::size_t size,
                                             const std::string& path);

// The asset decoder for kind "clip": the description is a path relative to `root`
// ("sounds/click.wav") or {"file": PATH}. A missing or undecodable file throws AssetError naming
// it.
std::shared_ptr<Asset> load_clip(const nlohmann::json& description, const std::string& root);
// The same, for a game that plays no sound (headless, or no audio device): the file is read and
// checked as load_clip does, and only its length is kept.
std::shared_ptr<Asset> load_clip_length(const nlohmann::json& description, const std::string& root);

}  // namespace engine
