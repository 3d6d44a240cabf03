/*
 * Clicks go through the named scene object, while the launch mute sets the listener volume
 * directly and so needs no scene object.
 */
#include "shell/sound/SoundManager.h"

#include "common/Keys.h"
#include "engine/audio/Audio.h"
#include "engine/core/Game.h"
#include "engine/platform/SettingsStore.h"
#include "shell/sound/Sound_Effect.h"
#include "shell/sound/Sound_Script_Rok.h"

namespace shell {

Sound_Effect* sound_manager(engine::Game& game) {
  engine::Object* holder = game.world().find(kSoundManagerName);
  return holder ? holder->get_component<Sound_Effect>() : nullptr;
}

void play_click(engine::Game& game) {
  if (Sound_Effect* sounds = sound_manager(game)) sounds->Click_SoundPlay();
}

void restore_sound(engine::Game& game) {
  // A missing value reads as 0 and switched-on is 2; neither equals 1, so the volume stays as it
  // is.
  if (game.settings().get_int(settings_keys::kSound, 0) == Sound_Script_Rok::kSoundSwitchedOff)
    game.require<engine::Audio>().set_listener_volume(0);
}

}  // namespace shell
