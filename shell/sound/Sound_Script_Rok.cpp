/*
 * Each press brings the listener volume, the visible button and the stored choice into step. At
 * start the buttons follow the volume alone, so a stored mute shows here only once restore_sound
 * has applied it.
 */
#include "shell/sound/Sound_Script_Rok.h"

#include "common/Keys.h"
#include "engine/audio/Audio.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "shell/sound/SoundManager.h"

void Sound_Script_Rok::set_volume(float volume) {
  game().require<engine::Audio>().set_listener_volume(volume);
}

void Sound_Script_Rok::start() {
  // A mute from an earlier scene or launch must not leave a switch showing "sound on".
  show(game().require<engine::Audio>().listener_volume() > 0);
}

// Sets both objects on every call, so one button shows whatever was active before: show(false)
// leaves only soundoffbtn.
void Sound_Script_Rok::show(bool sound_on) {
  soundoffbtn->set_active(!sound_on);
  soundonbtn->set_active(sound_on);
}

void Sound_Script_Rok::OnclickSoundOn() {
  shell::play_click(game());
  set_volume(0);
  show(false);
  game().settings().set_int(settings_keys::kSound, kSoundSwitchedOff);
}

void Sound_Script_Rok::OnclickSoundOff() {
  // Goes to full volume, not to an earlier level.
  set_volume(1);
  shell::play_click(game());
  show(true);
  // Stores 2; restore_sound mutes only on 1, so the next launch keeps its sound.
  game().settings().set_int(settings_keys::kSound, kSoundSwitchedOn);
}

void Sound_Script_Rok::register_type(engine::TypeRegistry& types) {
  types.add<Sound_Script_Rok>("Sound_Script_Rok")
      .field("soundonbtn", &Sound_Script_Rok::soundonbtn)
      .field("soundoffbtn", &Sound_Script_Rok::soundoffbtn)
      .op("OnclickSoundOn", &Sound_Script_Rok::OnclickSoundOn)
      .op("OnclickSoundOff", &Sound_Script_Rok::OnclickSoundOff);
}
