// Registers the robot runner's components with a game: the controller on "Main Camera", the
// touch area, the robot, the landing reaction and the section's hurdle pick.
#pragma once

namespace engine {
class Game;
}

void register_runner_types(engine::Game& game);
