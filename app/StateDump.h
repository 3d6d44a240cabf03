// The state dump: what a run leaves behind for tests and tools (time, scene, every object with
// its components, settings, log, and each module's records), as JSON with a stable key order
// and floats rounded to 4 decimals so that equal runs give equal bytes.
#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Game;
}

namespace app {

nlohmann::ordered_json build_state(engine::Game& game);
// Indented text with a final newline.
std::string state_text(engine::Game& game);
// Writes to `target` ("-": `out`); throws std::runtime_error naming the file when it cannot.
void write_state(engine::Game& game, const std::string& target, std::ostream& out);

// Rounds every float in `j` to 4 decimals (and -0 to 0).
void round_floats(nlohmann::ordered_json& j);

}  // namespace app
