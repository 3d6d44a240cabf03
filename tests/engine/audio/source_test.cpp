// AudioSource on the silent backend: what is recorded for the state dump, how one-shots overlap,
// how looping and stopping behave in real time, and the listener volume.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Install.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Game.h"
#include "tests/support/CaseName.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Object;

// Each test gets its own game and play list. Time moves only through wait and step, so the checks
// around the 0.25 s clip do not depend on the machine's speed.
struct Sources : ::testing::Test {
  engine::Game game{engine::GameOptions{.asset_root = RW_SOURCE_DIR "/tests/fixtures"}};
  engine::Audio* audio = nullptr;
  std::shared_ptr<AudioClip> beep;  // 0.25 s

  void SetUp() override {
    game.log().set_stderr(false);
    engine::install_audio(game, true);
    audio = game.subsystem<engine::Audio>();
    beep = std::dynamic_pointer_cast<AudioClip>(game.assets().load("clip", "audio/beep.wav"));
  }
  // The clip is set after the component has joined a live object, so play-on-awake, which is on by
  // default, finds nothing to play and the play list starts empty.
  AudioSource& source(const std::string& name, bool loop = false) {
    Object& o = game.world().create(name);
    auto& s = o.add_component<AudioSource>();
    s.set_clip(beep);
    s.set_loop(loop);
    return s;
  }
  // A cast to a reference throws std::bad_cast if another backend is installed, so the test fails
  // instead of reading through a null pointer.
  const engine::SilentBackend& silent() const {
    return dynamic_cast<const engine::SilentBackend&>(audio->backend());
  }
  // Real-time seconds past the current frame, landed on whole frames.
  void wait(double seconds) { game.advance(seconds); }
};

TEST_F(Sources, HeadlessGameGetsTheSilentBackend) {
  EXPECT_STREQ(audio->backend().name(), "silent");
}

TEST_F(Sources, PlaysAreRecordedWithClipSourceKindAndRealTime) {
  auto& music = source("Music");
  wait(0.5);
  music.play();
  music.play_one_shot(beep);
  // Fatal, because the entries are indexed right below.
  ASSERT_EQ(audio->plays().size(), 2u);
  const auto& p = audio->plays();
  EXPECT_EQ(p[0].clip, "audio/beep.wav");
  EXPECT_EQ(p[0].source, "/Music");
  EXPECT_FALSE(p[0].one_shot);
  EXPECT_TRUE(p[1].one_shot);
  EXPECT_NEAR(p[0].at, 0.5, 1e-9);

  nlohmann::json dump;
  audio->write_state(dump);
  // The whole object is compared, so an extra or missing key fails too. The time is taken from the
  // record itself, which avoids a rounding mismatch.
  EXPECT_EQ(
      dump["sounds"][1],
      (nlohmann::json{
          {"clip", "audio/beep.wav"}, {"source", "/Music"}, {"oneShot", true}, {"at", p[1].at}}));
  EXPECT_EQ(dump["volume"], 1.0);
}

TEST_F(Sources, OneShotsInOneFrameOverlapEachOtherAndTheClip) {
  auto& s = source("Sound_Manager", /*loop=*/true);
  s.play();
  s.play_one_shot(beep);
  s.play_one_shot(beep);
  EXPECT_EQ(audio->plays().size(), 3u);
  EXPECT_EQ(silent().voice_count(), 3u);  // none cut another off
  // A frame must not drop or merge voices that still have time to run.
  game.step();
  EXPECT_EQ(silent().voice_count(), 3u);
}

TEST_F(Sources, OneShotPlaysOnceEvenOnALoopingSource) {
  auto& s = source("Sound_Manager", /*loop=*/true);
  s.play_one_shot(beep);
  // 0.2 s is inside the 0.25 s clip and 0.3 s is past it; if the one-shot took over the source's
  // loop flag, it would still sound at the second check.
  wait(0.2);
  EXPECT_TRUE(s.is_playing());
  wait(0.1);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(Sources, ClipPlaysOnceOrLoopsUntilLoopingIsSwitchedOff) {
  auto& once = source("Once");
  auto& looped = source("Looped", /*loop=*/true);
  once.play();
  looped.play();
  wait(0.2);
  EXPECT_TRUE(once.is_playing());
  wait(0.1);
  EXPECT_FALSE(once.is_playing());
  wait(0.3);  // 0.6 s: in the third cycle (0.5 to 0.75)
  EXPECT_TRUE(looped.is_playing());
  // Looping goes off at 0.6 s. The third cycle ends at 0.75 s, so the source still plays at 0.7 s
  // and is silent at 0.8 s.
  looped.set_loop(false);
  wait(0.1);
  EXPECT_TRUE(looped.is_playing()) << "the cycle in progress finishes";
  wait(0.1);
  EXPECT_FALSE(looped.is_playing());
}

TEST_F(Sources, SoundGoesOnWhileTheGameIsPaused) {
  auto& s = source("Once");
  // A time scale of 0 stops game time, yet wait still passes 0.3 s of real time, enough for the
  // 0.25 s clip to end.
  game.clock().set_time_scale(0);
  s.play();
  wait(0.3);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(Sources, StopEndsTheClipAndTheSourcesOneShotsOnly) {
  auto& a = source("A", true);
  auto& b = source("B");
  a.play();
  a.play_one_shot(beep);
  b.play_one_shot(beep);
  // Three voices are running: the loop and the one-shot of A, and the one-shot of B. The stop
  // takes both of A's and leaves one.
  a.stop();
  EXPECT_FALSE(a.is_playing());
  EXPECT_TRUE(b.is_playing());
  EXPECT_EQ(silent().voice_count(), 1u);
}

TEST_F(Sources, PlayRestartsTheClipInsteadOfLayeringIt) {
  auto& s = source("A");
  s.play();
  wait(0.2);
  s.play();
  EXPECT_EQ(silent().voice_count(), 1u);
  // 0.4 s after the first play. Without the restart the clip would have ended at 0.25 s; restarted
  // at 0.2 s, it runs until 0.45 s.
  wait(0.2);
  EXPECT_TRUE(s.is_playing()) << "0.2 s into the restarted clip";
}

TEST_F(Sources, PlayOnAwakePlaysAtEveryEnableAndDeactivationSilences) {
  // Built detached so that clip and loop are in place before the source is first enabled; adopting
  // the object is what sets off the first play.
  auto detached = game.world().make_detached("Music");
  auto& s = detached->add_component<AudioSource>();
  s.set_clip(beep);
  s.set_loop(true);
  Object& o = game.world().adopt(std::move(detached));
  ASSERT_EQ(audio->plays().size(), 1u);
  EXPECT_TRUE(s.is_playing());
  o.set_active(false);
  EXPECT_FALSE(s.is_playing());
  o.set_active(true);
  EXPECT_EQ(audio->plays().size(), 2u);
  // With the flag off, a disable and enable adds no third play, and the loop silenced by the
  // disable does not resume.
  s.set_play_on_awake(false);
  s.set_enabled(false);
  s.set_enabled(true);
  EXPECT_EQ(audio->plays().size(), 2u);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(Sources, DisabledSourcePlaysNothingAndSaysSo) {
  auto& s = source("Off");
  s.set_enabled(false);
  s.play();
  s.play_one_shot(beep);
  EXPECT_TRUE(audio->plays().empty());
  ASSERT_FALSE(game.log().lines().empty());
  EXPECT_NE(game.log().lines().back().find("disabled audio source (/Off)"), std::string::npos);
}

TEST_F(Sources, DestroyedSourceFallsSilent) {
  auto& s = source("Gone", true);
  s.play();
  game.world().destroy(s.object());
  // The voice count is read only after a step, so the source need not fall silent within the
  // destroy call itself.
  game.step();
  EXPECT_EQ(silent().voice_count(), 0u);
}

TEST_F(Sources, PlayAndStopAreOperationsForSceneEvents) {
  auto& s = source("Speaker");
  // The result 1 means that one component ran the operation, which is looked up by its registered
  // name.
  EXPECT_EQ(s.object().send_message("Play"), 1);
  EXPECT_TRUE(s.is_playing());
  s.object().send_message("Stop");
  EXPECT_FALSE(s.is_playing());
}

struct VolumeCase {
  float set;
  float expect;
  // Found by gtest when it prints the parameter, so a failing case reads like "3 -> 1" instead of
  // a dump of bytes.
  friend void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.set << " -> " << c.expect; }
};

// Sources already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ListenerVolume : public Sources, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(ListenerVolume, IsClampedAndReachesTheBackendAndTheDump) {
  audio->set_listener_volume(GetParam().set);
  EXPECT_EQ(audio->listener_volume(), GetParam().expect);
  EXPECT_EQ(silent().listener_volume(), GetParam().expect);
  nlohmann::json dump;
  audio->write_state(dump);
  EXPECT_EQ(dump["volume"].get<float>(), GetParam().expect);
}

// NaN needs its own case: comparisons with it are false, so a plain clamp between 0 and 1 could
// let it through.
INSTANTIATE_TEST_SUITE_P(Cases, ListenerVolume,
                         ::testing::Values(VolumeCase{0, 0}, VolumeCase{0.25f, 0.25f},
                                           VolumeCase{1, 1}, VolumeCase{-0.5f, 0}, VolumeCase{3, 1},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so a value
                           // such as -0.5 has to be converted first.
                           return "Set" + test::number_name(info.param.set);
                         });

TEST_F(Sources, EveryGameStartsAtFullVolume) {
  audio->set_listener_volume(0);
  // A second game while the first is still muted: the volume must belong to the game and not to
  // state shared between games.
  engine::Game next;
  engine::install_audio(next, true);
  EXPECT_EQ(next.subsystem<engine::Audio>()->listener_volume(), 1.0f);
}

}  // namespace
