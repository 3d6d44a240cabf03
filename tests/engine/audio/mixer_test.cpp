// The SDL2_mixer backend on SDL's dummy audio driver (a real mixer thread, no sound card), what
// reaches the device when sounds pile up (SDL's disk driver records the stream), and the
// fall-back to the silent backend when no device opens.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Install.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Game.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Member order matters: the driver override is declared before the game, so it is in force when
// the game is built and leaves scope only after the game is gone.
struct Mixer : ::testing::Test {
  // Never a real sound card in tests: SDL's dummy driver, which every SDL build has.
  test::EnvOverride driver{"SDL_AUDIODRIVER", "dummy"};
  engine::Game game{
      engine::GameOptions{.headless = false, .asset_root = RW_SOURCE_DIR "/tests/fixtures"}};
  engine::Audio* audio = nullptr;
  engine::SdlMixerBackend* mixer = nullptr;
  std::shared_ptr<AudioClip> beep;

  void SetUp() override {
    game.log().set_stderr(false);
    engine::install_audio(game, false);
    audio = game.subsystem<engine::Audio>();
    // The cast gives null when the install fell back to another backend. The assertion then ends
    // the set-up, gtest skips the test body, and the newest log line goes into the failure
    // message.
    mixer = dynamic_cast<engine::SdlMixerBackend*>(&audio->backend());
    ASSERT_NE(mixer, nullptr) << "SDL's dummy audio driver did not open: "
                              << (game.log().lines().empty() ? "" : game.log().lines().back());
    beep = std::dynamic_pointer_cast<AudioClip>(game.assets().load("clip", "audio/beep.wav"));
  }
  // Real time passes for the mixer thread; frames keep the backend's bookkeeping going.
  template <class Pred>
  bool within(double seconds, Pred done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      // Each round moves the game 0.01 s and then sleeps 10 ms, so game time stays roughly level
      // with the mixer thread's real time.
      game.step(0.01);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, since the condition may have come true during the final
    // sleep.
    return done();
  }
};

TEST_F(Mixer, ClipPlaysAndEndsInRealTime) {
  auto& s = game.world().create("Speaker").add_component<AudioSource>();
  s.set_clip(beep);
  s.play();
  EXPECT_TRUE(s.is_playing());
  // The beep lasts 0.25 s; the three seconds only bound the wait, because within returns as soon
  // as the condition holds.
  EXPECT_TRUE(within(3.0, [&] { return !s.is_playing(); }));
}

TEST_F(Mixer, ManyOverlappingOneShotsAllSoundBeyondTheFirstChannels) {
  auto& s = game.world().create("Sound_Manager").add_component<AudioSource>();
  const int n = engine::SdlMixerBackend::kInitialChannels + 8;
  for (int i = 0; i < n; ++i) s.play_one_shot(beep);
  EXPECT_GE(mixer->channel_count(), n);
  // With -1, Mix_Playing counts the playing channels of the whole mixer, so a stolen channel would
  // leave the count below n.
  EXPECT_EQ(Mix_Playing(-1), n) << "no one-shot took another's channel";
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(audio->plays().size(), static_cast<std::size_t>(n));
}

TEST_F(Mixer, LoopStopsAtTheEndOfItsCycleOnceSwitchedOff) {
  auto& s = game.world().create("Loop").add_component<AudioSource>();
  s.set_clip(beep);
  s.set_loop(true);
  s.play();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // The mixer thread has had 0.6 s, past two full 0.25 s cycles, and the game now advances by the
  // same span; a clip that did not loop would have ended.
  game.step(0.6);
  EXPECT_TRUE(s.is_playing()) << "a looping clip outlasts its length";
  s.set_loop(false);
  EXPECT_TRUE(within(3.0, [&] { return !s.is_playing(); }));
}

TEST(MixerOnDisk, OverlappingSoundsReachTheDeviceUnderFullScale) {
  test::TempDir dir("rw-mixer");
  const std::string raw = (dir / "device.raw").string();
  // Both overrides stand outside the inner block, so they hold from the opening of the device
  // until it is closed.
  test::EnvOverride driver{"SDL_AUDIODRIVER", "disk"};
  test::EnvOverride file{"SDL_DISKAUDIOFILE", raw.c_str()};
  {
    engine::Game game{
        engine::GameOptions{.headless = false, .asset_root = RW_SOURCE_DIR "/tests/fixtures"}};
    game.log().set_stderr(false);
    engine::install_audio(game, false);
    ASSERT_STREQ(game.subsystem<engine::Audio>()->backend().name(), "sdl2_mixer");
    auto beep = std::dynamic_pointer_cast<AudioClip>(game.assets().load("clip", "audio/beep.wav"));
    // Four half-scale beeps at once sum to twice full scale.
    auto& s = game.world().create("Sound_Manager").add_component<AudioSource>();
    for (int i = 0; i < 4; ++i) s.play_one_shot(beep);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }  // closing the device flushes the file
  std::ifstream in(raw, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  // Rounded down to whole floats, so a partial sample at the end of the file is dropped and the
  // copy stays inside both buffers.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), samples.size() * sizeof(float),
              reinterpret_cast<char*>(samples.data()));
  ASSERT_GT(samples.size(), 20000u) << "the device ran for the beeps";
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, engine::LimiterSettings{}.ceiling);
  // A lone half-scale beep would peak near 0.5, so passing 0.8 also shows that the beeps
  // overlapped.
  EXPECT_GT(peak, 0.8f) << "the beeps were heard, limited rather than turned down";
}

TEST(MixerFallback, UnopenableDeviceFallsBackToSilenceWithAWarning) {
  test::EnvOverride driver{"SDL_AUDIODRIVER", "no-such-driver"};
  engine::Game game{engine::GameOptions{.headless = false}};
  game.log().set_stderr(false);
  // The real mixer is requested here as in the fixture; the install itself switches to the silent
  // backend when the driver cannot be opened.
  engine::install_audio(game, false);
  EXPECT_STREQ(game.subsystem<engine::Audio>()->backend().name(), "silent");
  ASSERT_FALSE(game.log().lines().empty());
  EXPECT_NE(game.log().lines().back().find("sounds are silent for this run"), std::string::npos);
}

}  // namespace
