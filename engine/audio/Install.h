// Registers the audio module with a Game: the "clip" asset decoder, the AudioSource component
// and the Audio subsystem. A window gets SDL2_mixer, falling back to the silent backend (with a
// warning line) when no audio device opens; headless runs always get the silent backend.
#pragma once

namespace engine {

class Game;

void install_audio(Game& game, bool headless);

}  // namespace engine
