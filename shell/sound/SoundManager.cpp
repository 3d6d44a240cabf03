#include "shell/sound/SoundManager.h"

#include "engine/core/Game.h"
#include "shell/sound/Sound_Effect.h"

namespace shell {

Sound_Effect* sound_manager(engine::Game& game) {
  engine::Object* holder = game.world().find(kSoundManagerName);
  return holder ? holder->get_component<Sound_Effect>() : nullptr;
}

void play_click(engine::Game& game) {
  if (Sound_Effect* sounds = sound_manager(game)) sounds->Click_SoundPlay();
}

}  // namespace shell
