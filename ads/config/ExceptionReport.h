// Where the template's operations hand a failure they caught: one log line with the message and
// the place ("AssignAdIds_Zel : Awake()", or "function not set"), then the failure is dropped.
// The e-mail report hook will take over from here; callers keep this signature.
#pragma once

#include <string_view>

namespace engine {
class Game;
}

void report_exception(engine::Game& game, std::string_view message, std::string_view location);
