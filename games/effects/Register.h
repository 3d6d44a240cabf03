// Registers the effect scenes' components with a game: the nose pulse, the head rock, the wheel
// show, the piggy bank's money transfer, and the eating scene's food and bite stamp.
#pragma once

namespace engine {
class Game;
}

void register_effects_types(engine::Game& game);
