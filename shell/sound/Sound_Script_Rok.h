// Sound_Script_Rok: the sound on/off switch. It mutes and unmutes every sound of the app through
// the global listener volume and records the choice under "Sound", which the next launch restores
// (shell::restore_sound). Whatever the scene data shows, the switch shows the real volume when it
// starts. The click is heard on both switches: before the mute, and after the unmute.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Sound_Script_Rok : public engine::Component {
 public:
  static constexpr int kSoundSwitchedOff = 1;
  static constexpr int kSoundSwitchedOn = 2;

  // Shown while sound is on; pressing it switches sound off.
  engine::Ref<engine::Object> soundonbtn;
  // Shown while sound is off.
  engine::Ref<engine::Object> soundoffbtn;

  void start() override;

  // Sound off (the "on" button was pressed).
  void OnclickSoundOn();
  // Sound on (the "off" button was pressed).
  void OnclickSoundOff();

  static void register_type(engine::TypeRegistry& types);

 private:
  void set_volume(float volume);
  // Shows the button that matches the sound being on or off.
  void show(bool sound_on);
};
