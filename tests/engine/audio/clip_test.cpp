// Decoding of WAV files into clips: real fixtures, every shipped sound, and the errors that
// must name the file so a broken scene points at the right asset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include "engine/audio/AudioClip.h"
#include "engine/audio/Install.h"
#include "engine/core/Game.h"

namespace {

using engine::AssetError;
using engine::AudioClip;

// A 16-bit PCM WAV written by hand, so the test knows every sample the decoder must give back.
std::vector<uint8_t> pcm_wav(const std::vector<int16_t>& samples, uint32_t rate,
                             uint16_t channels) {
  std::vector<uint8_t> out;
  auto put = [&](const void* p, std::size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  put("RIFF", 4);
  u32(36 + data_bytes);
  put("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(rate);
  u32(rate * 2 * channels);
  u16(static_cast<uint16_t>(2 * channels));
  u16(16);
  put("data", 4);
  u32(data_bytes);
  put(samples.data(), data_bytes);
  return out;
}

// The canonical format: 16-bit stereo 44.1 kHz.
std::vector<uint8_t> stereo_wav(const std::vector<int16_t>& samples) {
  return pcm_wav(samples, 44100, 2);
}

struct Clips : ::testing::Test {
  engine::Game game{engine::GameOptions{.asset_root = RW_SOURCE_DIR "/tests/fixtures"}};
  void SetUp() override {
    game.log().set_stderr(false);
    engine::install_audio(game, true);
  }
  std::shared_ptr<AudioClip> load(const nlohmann::json& description) {
    return std::dynamic_pointer_cast<AudioClip>(game.assets().load("clip", description));
  }
  // Decoded with its samples, as a game with a sound device loads it.
  std::shared_ptr<AudioClip> decode(const nlohmann::json& description) {
    return std::dynamic_pointer_cast<AudioClip>(
        engine::load_clip(description, game.assets().root()));
  }
};

TEST_F(Clips, MonoFixtureBecomesStereoAtMixerRateWithItsLengthKept) {
  auto clip = decode("audio/beep.wav");  // 0.25 s, mono, 22.05 kHz
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->path, "audio/beep.wav");
  EXPECT_NEAR(clip->length(), 0.25, 0.002);
  float peak = 0;
  bool channels_equal = true;
  for (std::size_t i = 0; i + 1 < clip->samples().size(); i += 2) {
    peak = std::max(peak, std::abs(clip->samples()[i]));
    channels_equal = channels_equal && clip->samples()[i] == clip->samples()[i + 1];
  }
  EXPECT_GT(peak, 0.25f);  // the sine is at half scale, not lost in conversion
  EXPECT_LE(peak, 1.0f);
  EXPECT_TRUE(channels_equal);
}

TEST_F(Clips, AGameWithoutSoundKeepsOnlyEachClipsLength) {
  auto clip = load("audio/beep.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.25, 0.002);
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_EQ(clip->byte_size(), 0u);
}

TEST_F(Clips, CanonicalWavKeepsEverySampleAsAFloat) {
  const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234, 42, -42};
  auto clip = engine::decode_wav(stereo_wav(samples), "mem.wav");
  ASSERT_EQ(clip->samples().size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_FLOAT_EQ(clip->samples()[i], samples[i] / 32768.0f) << i;
  EXPECT_EQ(clip->frames(), 4u);
}

TEST_F(Clips, DescriptionAsObjectWithFileIsTheSameAsset) {
  EXPECT_EQ(load(nlohmann::json{{"file", "audio/beep.wav"}})->frames(),
            load("audio/beep.wav")->frames());
}

TEST_F(Clips, EveryShippedSoundDecodes) {
  const std::filesystem::path dir = RW_SOURCE_DIR "/assets/sounds";
  ASSERT_TRUE(std::filesystem::is_directory(dir))
      << dir << " is missing: no shipped sound to check";
  game.assets().set_root(RW_SOURCE_DIR "/assets");
  int seen = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".wav") continue;
    ++seen;
    const std::string rel = "sounds/" + e.path().filename().string();
    std::shared_ptr<AudioClip> clip;
    EXPECT_NO_THROW(clip = load(rel)) << rel;
    if (clip) {
      EXPECT_GT(clip->length(), 0.01) << rel;
      EXPECT_EQ(clip->frames(), decode(rel)->frames()) << rel;  // length alone, as decoded
    }
  }
  EXPECT_GT(seen, 0);
}

struct BadClip {
  const char* name;
  nlohmann::json description;
  const char* must_mention;
  friend void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }
};

class BadClips : public Clips, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClips, FailWithAnAssetErrorNamingTheFile) {
  const auto& c = GetParam();
  try {
    load(c.description);
    FAIL() << "no error for " << c.description.dump();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(c.must_mention), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClips,
    ::testing::Values(BadClip{"Missing", "audio/missing.wav", "audio/missing.wav"},
                      BadClip{"MissingByObject", {{"file", "audio/gone.wav"}}, "audio/gone.wav"},
                      BadClip{"Truncated", "audio/broken.wav", "audio/broken.wav"},
                      BadClip{"NotAWav", "app/call.script.json", "app/call.script.json"},
                      BadClip{"OutsideTheAssetFolder", "../engine/audio/clip_test.cpp",
                              "leaves the asset folder"},
                      BadClip{"DescriptionNotAPath", 17, "a clip is written as a path"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rates far outside what sound files use overflow SDL's resampler (13 MHz) or turn a short file
// into gigabytes (1 Hz); the limits are the supported range, named in the error.
TEST(ClipBytes, SampleRatesOutsideTheSupportedRangeAreErrors) {
  const std::vector<int16_t> samples(64, 100);
  for (uint32_t rate : {1u, 7999u, 192001u, 13000000u, 0x7fffffffu}) {
    try {
      engine::decode_wav(pcm_wav(samples, rate, 1), "odd.wav");
      ADD_FAILURE() << rate << " Hz decoded";
    } catch (const AssetError& e) {
      EXPECT_EQ(std::string(e.what()), "clip 'odd.wav': sample rate " + std::to_string(rate) +
                                           " Hz is outside the supported 8000..192000 Hz");
    } catch (const std::exception& e) {
      // SDL itself refuses some headers; that is an error too, just not ours.
      ADD_FAILURE() << rate << " Hz: " << e.what();
    }
  }
  for (uint32_t rate : {8000u, 192000u})
    EXPECT_EQ(engine::decode_wav(pcm_wav(samples, rate, 1), "edge.wav")->frames(),
              static_cast<std::size_t>(std::llround(64.0 * 44100 / rate)))
        << rate;
}

// A game without sound keeps only the length, worked out without converting a sample; it must
// be the very length the converted samples have, at every rate and across many converter pieces.
TEST(ClipBytes, TheLengthAloneIsTheLengthOfTheConvertedSamples) {
  for (uint32_t rate : {8000u, 11025u, 22050u, 44100u, 48000u, 96000u, 192000u})
    for (uint16_t channels : {uint16_t{1}, uint16_t{2}})
      for (std::size_t frames :
           {std::size_t{0}, std::size_t{1}, std::size_t{777}, std::size_t{100003}}) {
        std::vector<int16_t> samples(frames * channels);
        for (std::size_t i = 0; i < samples.size(); ++i)
          samples[i] = static_cast<int16_t>(8000 * std::sin(0.01 * static_cast<double>(i)));
        const auto wav = pcm_wav(samples, rate, channels);
        const auto full = engine::decode_wav(wav, "full.wav");
        const auto length = engine::decode_wav_length(wav.data(), wav.size(), "length.wav");
        EXPECT_EQ(length->frames(), full->frames())
            << rate << " Hz, " << channels << " x " << frames;
        EXPECT_EQ(full->frames(), static_cast<std::size_t>(
                                      std::llround(static_cast<double>(frames) * 44100 / rate)))
            << rate << " Hz, " << channels << " x " << frames;
        EXPECT_TRUE(length->samples().empty());
      }
}

// The converter is fed the file a piece at a time: no piece may be lost, doubled or reordered.
TEST(ClipBytes, ALongMonoFileBecomesEverySampleOnBothChannels) {
  std::vector<int16_t> samples(300001);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<int>(i % 65536) - 32768);
  const auto clip = engine::decode_wav(pcm_wav(samples, 44100, 1), "ramp.wav");
  ASSERT_EQ(clip->frames(), samples.size());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float want = samples[i] / 32768.0f;
    wrong += clip->samples()[2 * i] != want || clip->samples()[2 * i + 1] != want;
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(ClipBytes, ASoundLongerThanTenMinutesIsAnError) {
  const std::vector<int16_t> samples(8000 * 601, 0);
  try {
    engine::decode_wav(pcm_wav(samples, 8000, 1), "long.wav");
    FAIL() << "decoded";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()), "clip 'long.wav': longer than the limit of 600 seconds");
  }
}

// SDL would allocate whatever a chunk claims; a chunk must fit in the file it is in.
TEST(ClipBytes, AChunkLongerThanTheFileIsAnErrorNotAnAllocation) {
  std::vector<uint8_t> wav = pcm_wav(std::vector<int16_t>(8, 0), 44100, 2);
  const uint32_t claimed = 0xfffff000u;
  std::memcpy(&wav[40], &claimed, 4);  // the "data" chunk's length
  try {
    engine::decode_wav(wav, "liar.wav");
    FAIL() << "decoded";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()),
              "clip 'liar.wav': the WAV chunk at byte 36 claims 4294963200 bytes but only 16 "
              "follow it");
  }
}

TEST(ClipBytes, EmptyFileIsAnError) {
  EXPECT_THROW(engine::decode_wav({}, "empty.wav"), AssetError);
}

// SDL reads more than RIFF files and trusts what a header claims; only a RIFF/WAVE file whose
// chunks fit reaches it. A 38-byte file without "RIFF" made it allocate 4 GB.
TEST(ClipBytes, OnlyARiffWaveFileReachesTheDecoder) {
  const std::vector<uint8_t> canonical = pcm_wav(std::vector<int16_t>(8, 0), 44100, 2);
  std::vector<uint8_t> headerless(canonical.begin() + 8, canonical.end());  // "WAVEfmt "...
  const uint32_t claimed = 0xfffffff0u;
  std::memcpy(&headerless[32], &claimed, 4);
  headerless.resize(38);
  std::vector<uint8_t> rifx = canonical;
  std::memcpy(rifx.data(), "RIFX", 4);
  std::vector<uint8_t> not_wave = canonical;
  std::memcpy(not_wave.data() + 8, "AVI ", 4);
  for (const auto& bytes : {headerless, rifx, not_wave,
                            std::vector<uint8_t>(canonical.begin(), canonical.begin() + 11)}) {
    try {
      engine::decode_wav(bytes, "odd.wav");
      ADD_FAILURE() << bytes.size() << " bytes decoded";
    } catch (const AssetError& e) {
      EXPECT_EQ(std::string(e.what()),
                "clip 'odd.wav': not a WAV file (it must start with RIFF and WAVE)");
    }
  }
}

// An empty "data" chunk is a silent clip; SDL hands back no buffer for it, which must never be
// copied from (UndefinedBehaviorSanitizer stops the fuzz target there).
TEST(ClipBytes, AnEmptyDataChunkIsASilentClip) {
  for (uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
    auto clip = engine::decode_wav(pcm_wav({}, 44100, channels), "silent.wav");
    EXPECT_EQ(clip->frames(), 0u) << channels;
  }
}

}  // namespace
