// The one place a failure that a template operation caught ends up: one error line with the
// message and the place ("AssignAdIds_Zel : Awake()", or "function not set"). The scene's
// GeneralScript.SendExceptionEmail hands its reports here too, so every report reads the same.
#pragma once

#include <string_view>

namespace engine {
class Game;
}

void report_exception(engine::Game& game, std::string_view message, std::string_view location);
