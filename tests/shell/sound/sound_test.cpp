// The sound manager's one-shots and looping flag, the surviving music object, and the sound
// switch: the order of its click and its mute, the mute carried into the next scene with its
// switch showing it, and the mute kept over a relaunch.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "shell/sound/Sound_Effect.h"
#include "shell/sound/Sound_Script_Rok.h"
#include "tests/shell/scenes/ShellGame.h"
#include "tests/support/TempDir.h"

namespace shelltest {
namespace {

engine::Audio& audio(ShellGame& g) {
  return *g.game().subsystem<engine::Audio>();
}
engine::AudioSource& manager_source(ShellGame& g) {
  return *g.find("/Sound_Manager")->get_component<engine::AudioSource>();
}
// The cast is to a reference, so any other backend throws std::bad_cast instead of giving a wrong
// count.
std::size_t voices(ShellGame& g) {
  return dynamic_cast<engine::SilentBackend&>(audio(g).backend()).voice_count();
}

// Each test starts with the scene loaded and one frame run. The log of plays then already holds
// the music, so tests compare against a count taken first.
class Sounds : public ::testing::Test {
 protected:
  Sounds() {
    g.load("Sounds");
    g.step();
  }
  // Expects exactly one handler, so a misspelt or doubled operation name is reported. The ASSERT
  // leaves only this helper, not the test.
  void call(const char* op) { ASSERT_EQ(g.find("/Sound_Manager")->send_message(op), 1) << op; }
  ShellGame g;
};

TEST_F(Sounds, TwoQuickClicksBothSoundOverlapping) {
  const std::size_t before = voices(g);
  call("Click_SoundPlay");
  // One headless frame is 1/60 s, about 17 ms, so the 50 ms click is still sounding when the
  // second starts.
  g.step();
  call("Click_SoundPlay");
  EXPECT_EQ(voices(g), before + 2) << "the first click (50 ms) still sounds under the second";
  const auto& plays = audio(g).plays();
  ASSERT_GE(plays.size(), 2u);
  for (std::size_t i = plays.size() - 2; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i].clip, "sounds/click.wav");
    EXPECT_EQ(plays[i].source, "/Sound_Manager");
    EXPECT_TRUE(plays[i].one_shot);
  }
}

struct OpCase {
  const char* op;
  bool loops_after;
};

// Sounds is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SoundOperation : public Sounds, public ::testing::WithParamInterface<OpCase> {};

TEST_P(SoundOperation, PlaysItsClipOnceAndSetsTheSourceLoopingAsItSays) {
  const std::size_t before = audio(g).plays().size();
  call(GetParam().op);
  ASSERT_EQ(audio(g).plays().size(), before + 1);
  EXPECT_EQ(audio(g).plays().back().clip, "sounds/click.wav");
  EXPECT_TRUE(audio(g).plays().back().one_shot);
  // The flag belongs to the source's own clip. The one-shot just played is not affected by it, as
  // the blender test shows.
  EXPECT_EQ(manager_source(g).loop(), GetParam().loops_after);
}

// The names are sent as messages, so their spelling must match the registered operations exactly,
// odd ones included. They also name the tests, so only letters, digits and underscores will do.
INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundOperation,
    ::testing::Values(OpCase{"BlenderMethod", true}, OpCase{"OvenStart_Method", true},
                      OpCase{"WaterPouring_Method", true}, OpCase{"OvenCompllteMethod", false},
                      OpCase{"LevelComplete_Method", false}, OpCase{"fruiteCut_Method", false},
                      OpCase{"Click_SoundPlay", false}),
    [](const auto& info) { return std::string(info.param.op); });

TEST_F(Sounds, TheBlenderPlaysOnceWhileTheSourcesOwnClipLoopsUntilStopLoopTime) {
  engine::AudioSource& source = manager_source(g);
  source.play();  // the source's own clip (0.125 s)
  call("BlenderMethod");
  const std::size_t with_blender = voices(g);
  // 0.6 s is almost five times 0.125 s, so the clip would have ended long ago had BlenderMethod
  // not made a source that was already playing loop.
  g.advance(0.6);
  EXPECT_TRUE(source.is_playing()) << "the source's own clip loops";
  EXPECT_EQ(voices(g), with_blender - 1) << "the blender's one-shot ended after one play";
  call("StopLoopTime");
  // Long enough for a round already begun to finish: 0.3 s is more than two lengths of the clip.
  g.advance(0.3);
  EXPECT_FALSE(source.is_playing());
}

TEST_F(Sounds, ArrayPicksReachEveryClip) {
  std::set<std::string> heard;
  // With two clips picked evenly, the chance that 40 picks miss one is 2 x 0.5^40, about two in a
  // million million.
  for (int i = 0; i < 40; ++i) {
    call("Drag_SoundPlay");
    heard.insert(audio(g).plays().back().clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"sounds/beep.wav", "sounds/click.wav"}));
}

TEST_F(Sounds, AnEmptyClipListPlaysNothingAndSaysWhich) {
  const std::size_t before = audio(g).plays().size();
  call("effect_SoundPlay");
  EXPECT_EQ(audio(g).plays().size(), before);
  // The message still counts as handled by call(); the empty list shows as one error that names
  // the field.
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_NE(g.errors[0].find("Effect_Sound"), std::string::npos) << g.errors[0];
}

TEST_F(Sounds, TheSwitchMutesForTheNextSceneWhoseSwitchShowsTheMute) {
  // Despite its name this mutes: volume 0, the SoundOff object shown, and 1 stored.
  // OnclickSoundOff does the reverse and stores 2.
  g.find("/Switch")->send_message("OnclickSoundOn");
  EXPECT_EQ(audio(g).listener_volume(), 0);
  EXPECT_TRUE(g.find("/SoundOff")->active_self());
  EXPECT_FALSE(g.find("/SoundOn")->active_self());
  EXPECT_EQ(g.setting("Sound"), 1);
  // The next scene's data shows "sound on"; its switch shows what is true.
  g.load("Sounds_Again");
  g.step();
  EXPECT_EQ(audio(g).listener_volume(), 0);
  EXPECT_TRUE(g.find("/SoundOff")->active_self());
  EXPECT_FALSE(g.find("/SoundOn")->active_self());
  // No sound manager in this scene: the switch still works, without its click.
  g.find("/Switch")->send_message("OnclickSoundOff");
  EXPECT_EQ(audio(g).listener_volume(), 1);
  EXPECT_EQ(g.setting("Sound"), 2);
  EXPECT_TRUE(g.find("/SoundOn")->active_self());
  EXPECT_FALSE(g.find("/SoundOff")->active_self());
  // And back in a scene whose data shows "sound on", with sound on, nothing changes.
  g.load("Sounds");
  g.step();
  EXPECT_TRUE(g.find("/SoundOn")->active_self());
  EXPECT_FALSE(g.find("/SoundOff")->active_self());
  // A scene without the manager is a normal case: the missing click must not be logged as an
  // error.
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

TEST_F(Sounds, TheMusicSurvivesAndASecondVisitAddsNoSecondTrack) {
  // The pointer is kept over both loads; finding the same address later shows that this object
  // lived on rather than being replaced by a copy.
  engine::Object* music = g.find("/Music");
  ASSERT_NE(music, nullptr);
  auto* source = music->get_component<engine::AudioSource>();
  ASSERT_TRUE(source->is_playing());
  g.load("Sounds_Again");
  g.step();
  ASSERT_EQ(g.find("/Music"), music);
  g.load("Sounds");
  g.advance(0.2);
  int tracks = 0;
  // find returns a single object, so the roots are counted to notice a second one of the same
  // name.
  for (const auto& root : g.game().world().roots()) tracks += root->name() == "Music";
  EXPECT_EQ(tracks, 1);
  EXPECT_EQ(g.find("/Music"), music);
  EXPECT_TRUE(source->is_playing());
  int music_plays = 0;
  // The log keeps plays of objects since destroyed too, so a copy that sounded for one frame would
  // make this 2.
  for (const auto& p : audio(g).plays()) music_plays += !p.one_shot;
  EXPECT_EQ(music_plays, 1) << "the copy must not start a second track, not even for a frame";
}

// A parent who muted finds the game muted at the next launch, switch included; one who switched
// sound back on finds it on.
TEST(SoundSwitch, TheStoredChoiceComesBackAtLaunch) {
  const test::TempDir dir("rw-sound");
  const std::filesystem::path data = dir.path();
  {
    ShellGame first({.data_dir = data});
    EXPECT_EQ(audio(first).listener_volume(), 1) << "a fresh data directory starts with sound";
    first.load("Sounds");
    first.step();
    first.find("/Switch")->send_message("OnclickSoundOn");
    ASSERT_EQ(audio(first).listener_volume(), 0);
  }
  {
    ShellGame again({.data_dir = data});
    EXPECT_EQ(again.setting("Sound"), 1);
    // Checked before any scene loads, so the stored choice is applied at launch and does not wait
    // for a switch.
    EXPECT_EQ(audio(again).listener_volume(), 0);
    again.load("Sounds");
    again.step();
    EXPECT_TRUE(again.find("/SoundOff")->active_self());
    EXPECT_FALSE(again.find("/SoundOn")->active_self());
    again.find("/Switch")->send_message("OnclickSoundOff");
  }
  {
    ShellGame third({.data_dir = data});
    EXPECT_EQ(third.setting("Sound"), 2);
    EXPECT_EQ(audio(third).listener_volume(), 1);
  }
  std::filesystem::remove_all(data);
}

// Notes each voice started (with the listener volume at that moment) and each volume change.
class OrderBackend : public engine::AudioBackend {
 public:
  // Holds a reference, so the vector must outlive the backend; the test declares it outside the
  // game's block.
  explicit OrderBackend(std::vector<std::string>& events) : events_(events) {}
  const char* name() const override { return "order"; }
  engine::VoiceId play(const std::shared_ptr<engine::AudioClip>&, float, bool) override {
    events_.push_back("click at volume " + std::to_string(static_cast<int>(listener_)));
    return next_++;
  }
  void stop(engine::VoiceId) override {}
  bool is_playing(engine::VoiceId) const override { return false; }
  void set_looping(engine::VoiceId, bool) override {}
  void set_volume(engine::VoiceId, float) override {}
  void set_listener_volume(float volume) override {
    // Setting the same volume again is not an event. The cast drops fractions, so only whole
    // volumes such as 0 and 1 can be told apart.
    if (volume != listener_)
      events_.push_back("volume " + std::to_string(static_cast<int>(volume)));
    listener_ = volume;
  }

 private:
  std::vector<std::string>& events_;
  float listener_ = 1;
  engine::VoiceId next_ = 1;
};

TEST(SoundSwitch, ClicksBeforeTheMuteAndAfterTheUnmute) {
  const test::TempDir dir("rw-order");
  const std::string pattern = dir.path().string();
  std::vector<std::string> events;
  {
    engine::Game game;
    game.log().set_stderr(false);
    game.set_settings(
        engine::SettingsStore::open(std::filesystem::path(pattern) / "s.db", game.log()));
    game.add_subsystem<engine::Audio>(game.clock(), std::make_unique<OrderBackend>(events));
    engine::AudioSource::register_type(game.types());
    Sound_Effect::register_type(game.types());
    Sound_Script_Rok::register_type(game.types());

    engine::Object& manager = game.world().create("Sound_Manager");
    manager.add_component<engine::AudioSource>();
    manager.add_component<Sound_Effect>().Click_Sound = {
        std::make_shared<engine::AudioClip>(std::vector<float>(2 * 441), "click")};
    engine::Object& on = game.world().create("On");
    engine::Object& off = game.world().create("Off");
    auto& sound_switch = game.world().create("Switch").add_component<Sound_Script_Rok>();
    sound_switch.soundonbtn = &on;
    sound_switch.soundoffbtn = &off;
    game.step();
    // Drops what starting up noted, so that the list holds just the two presses.
    events.clear();

    // The click must come before the mute, or it would sound at volume 0; on the way back the
    // volume must rise first for the same reason.
    sound_switch.OnclickSoundOn();
    sound_switch.OnclickSoundOff();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"click at volume 1", "volume 0", "volume 1",
                                              "click at volume 1"}));
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace shelltest
