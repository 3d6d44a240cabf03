/*
 * Turns a message and a place into one "Exception: ... at ..." line in the error log.
 */
#include "ads/config/ExceptionReport.h"

#include <string>

#include "engine/core/Game.h"

void report_exception(engine::Game& game, std::string_view message, std::string_view location) {
  std::string line = "Exception: ";
  line += message;
  line += " at ";
  line += location;
  game.log().error(line);
}
