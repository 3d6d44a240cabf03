// Sound_Effect: the sound manager on the scene object "Sound_Manager". Every short effect of the
// game (clicks, drags, placements, pours, machines) is one operation here that plays its clip as
// a one-shot; the "switched on" operations also set the source looping, for the source's own
// clip, and StopLoopTime switches it off again.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class TypeRegistry;
}  // namespace engine

class Sound_Effect : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  std::vector<Clip> Drag_sound;
  std::vector<Clip> Click_Sound;
  std::vector<Clip> Effect_Sound;
  Clip Water_Pour;
  Clip Machine_Pour;
  Clip Drinking_Eating;
  Clip Slush_Pour;
  Clip LevelComplete;
  Clip StrawAdd;
  std::vector<Clip> Fruite_Cutting;
  Clip OvenStart;
  Clip OvenComplete;
  Clip Blender;

  // The source on this object, fetched when the component starts.
  engine::Ref<engine::AudioSource> audio;

  void start() override;

  // These three look the object's first audio source up at each call.
  void Click_SoundPlay();
  void Drag_SoundPlay();
  void effect_SoundPlay();

  // These use `audio`.
  void fruiteCut_Method();
  void BlenderMethod();
  void OvenStart_Method();
  void OvenCompllteMethod();
  void strawAdd_Method();
  void LevelComplete_Method();
  void WaterPouring_Method();
  void MachinePornig_Method();
  void DinkEating_Sound();
  void SlushPouring_Method();
  void StopLoopTime();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::AudioSource& first_source() const;
  // A uniformly random element; an empty list is a scene-data mistake and throws naming it.
  const Clip& pick(const std::vector<Clip>& clips, const char* field) const;
  void play_on_audio(const Clip& clip, bool switch_looping_on);
};
