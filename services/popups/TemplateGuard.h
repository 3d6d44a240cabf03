// How the publisher template's operations fail: the failure's message and its place ("function
// not set", or "<class> : <operation>()") go to GeneralScript.SendExceptionEmail, and the
// operation simply ends; the menu keeps running.
#pragma once

#include <exception>
#include <string>

namespace engine {
class Game;
}

// Through the scene's GeneralScript when it has one, else straight to the same log line.
void report_to_exception_hook(engine::Game& game, const std::string& message,
                              const std::string& location);

// "PopupHandler_Zel : RateUs()".
std::string operation_location(const char* type, const char* operation);

template <class F>
void run_guarded(engine::Game& game, const std::string& location, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    report_to_exception_hook(game, e.what(), location);
  }
}
