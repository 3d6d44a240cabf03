// How every caller reaches the sound manager: the Sound_Effect on the active scene object named
// "Sound_Manager", looked up at each call. A scene without one plays no sound and goes on, so a
// screen opened on its own (or a fixture) never fails over a missing click.
#pragma once

namespace engine {
class Game;
}

class Sound_Effect;

namespace shell {

inline constexpr const char* kSoundManagerName = "Sound_Manager";

// Null when the open scenes have no active "Sound_Manager" or it carries no Sound_Effect.
Sound_Effect* sound_manager(engine::Game& game);
// Click_SoundPlay on the sound manager, when there is one.
void play_click(engine::Game& game);
// At launch: a parent who switched sound off finds it still off ("Sound" = 1 mutes the listener).
void restore_sound(engine::Game& game);

}  // namespace shell
