/*
 * Turns each named operation into a one-shot on an audio source of the component's own object. The
 * click, drag and effect operations draw a random clip and look the source up at the call, so they
 * do not depend on start(). The others rely on the audio reference that start() fills. Looping is
 * state on that source, not on a clip: once a pour or machine operation sets it, it stays set
 * through later one-shots until StopLoopTime clears it.
 */
#include "shell/sound/Sound_Effect.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void Sound_Effect::start() {
  audio = object().get_component<engine::AudioSource>();
  // audio is not among the fields in register_type, so its name is given to the reference by hand.
  audio.set_field_name("audio");
}

engine::AudioSource& Sound_Effect::first_source() const {
  auto* source = object().get_component<engine::AudioSource>();
  // The object's path goes into the message so that the scene object lacking a source can be found
  // from the error alone.
  if (!source) throw std::runtime_error(object().path() + " has no AudioSource to play on");
  return *source;
}

// Returns a reference into the caller's list, so it holds only while that list is unchanged; the
// callers here pass it straight on to be played.
const Sound_Effect::Clip& Sound_Effect::pick(const std::vector<Clip>& clips,
                                             const char* field) const {
  if (clips.empty()) throw std::runtime_error(std::string(field) + " holds no clip to play");
  // Relies on range leaving out its upper bound: with three clips, range(0, 3) has to yield 0, 1
  // or 2.
  return clips[game().random().range(0, static_cast<int>(clips.size()))];
}

void Sound_Effect::play_on_audio(const Clip& clip, bool switch_looping_on) {
  engine::AudioSource& source = *audio;
  // A false argument leaves the flag as it was rather than clearing it, so OvenCompllteMethod
  // after OvenStart_Method plays with the source still set to loop.
  if (switch_looping_on) source.set_loop(true);
  source.play_one_shot(clip);
}

void Sound_Effect::Click_SoundPlay() {
  // first_source() is evaluated before pick(), so an object with neither a source nor clips
  // reports the missing source.
  first_source().play_one_shot(pick(Click_Sound, "Click_Sound"));
}

void Sound_Effect::Drag_SoundPlay() {
  first_source().play_one_shot(pick(Drag_sound, "Drag_sound"));
}

void Sound_Effect::effect_SoundPlay() {
  first_source().play_one_shot(pick(Effect_Sound, "Effect_Sound"));
}

void Sound_Effect::fruiteCut_Method() {
  play_on_audio(pick(Fruite_Cutting, "Fruite_Cutting"), false);
}

void Sound_Effect::BlenderMethod() {
  play_on_audio(Blender, true);
}

void Sound_Effect::OvenStart_Method() {
  play_on_audio(OvenStart, true);
}

void Sound_Effect::OvenCompllteMethod() {
  play_on_audio(OvenComplete, false);
}

void Sound_Effect::strawAdd_Method() {
  play_on_audio(StrawAdd, false);
}

void Sound_Effect::LevelComplete_Method() {
  play_on_audio(LevelComplete, false);
}

void Sound_Effect::WaterPouring_Method() {
  play_on_audio(Water_Pour, true);
}

void Sound_Effect::MachinePornig_Method() {
  play_on_audio(Machine_Pour, true);
}

void Sound_Effect::DinkEating_Sound() {
  play_on_audio(Drinking_Eating, true);
}

void Sound_Effect::SlushPouring_Method() {
  play_on_audio(Slush_Pour, true);
}

void Sound_Effect::StopLoopTime() {
  audio->set_loop(false);
}

void Sound_Effect::register_type(engine::TypeRegistry& types) {
  // Scene data reaches the fields and operations by these strings, so odd spellings such as
  // OvenCompllteMethod have to stay as they are.
  types.add<Sound_Effect>("Sound_Effect")
      .field("Drag_sound", &Sound_Effect::Drag_sound)
      .field("Click_Sound", &Sound_Effect::Click_Sound)
      .field("Effect_Sound", &Sound_Effect::Effect_Sound)
      .field("Water_Pour", &Sound_Effect::Water_Pour)
      .field("Machine_Pour", &Sound_Effect::Machine_Pour)
      .field("Drinking_Eating", &Sound_Effect::Drinking_Eating)
      .field("Slush_Pour", &Sound_Effect::Slush_Pour)
      .field("LevelComplete", &Sound_Effect::LevelComplete)
      .field("StrawAdd", &Sound_Effect::StrawAdd)
      .field("Fruite_Cutting", &Sound_Effect::Fruite_Cutting)
      .field("OvenStart", &Sound_Effect::OvenStart)
      .field("OvenComplete", &Sound_Effect::OvenComplete)
      .field("Blender", &Sound_Effect::Blender)
      .op("Click_SoundPlay", &Sound_Effect::Click_SoundPlay)
      .op("Drag_SoundPlay", &Sound_Effect::Drag_SoundPlay)
      .op("effect_SoundPlay", &Sound_Effect::effect_SoundPlay)
      .op("fruiteCut_Method", &Sound_Effect::fruiteCut_Method)
      .op("BlenderMethod", &Sound_Effect::BlenderMethod)
      .op("OvenStart_Method", &Sound_Effect::OvenStart_Method)
      .op("OvenCompllteMethod", &Sound_Effect::OvenCompllteMethod)
      .op("strawAdd_Method", &Sound_Effect::strawAdd_Method)
      .op("LevelComplete_Method", &Sound_Effect::LevelComplete_Method)
      .op("WaterPouring_Method", &Sound_Effect::WaterPouring_Method)
      .op("MachinePornig_Method", &Sound_Effect::MachinePornig_Method)
      .op("DinkEating_Sound", &Sound_Effect::DinkEating_Sound)
      .op("SlushPouring_Method", &Sound_Effect::SlushPouring_Method)
      .op("StopLoopTime", &Sound_Effect::StopLoopTime);
}
