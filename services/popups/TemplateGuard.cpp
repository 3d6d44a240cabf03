/*
 * Sends an error message and its location to the GeneralScript instance if there is one, otherwise
 * to report_exception().
 */
#include "services/popups/TemplateGuard.h"

#include "ads/config/ExceptionReport.h"
#include "services/share/GeneralScript.h"

void report_to_exception_hook(engine::Game& game, const std::string& message,
                              const std::string& location) {
  if (GeneralScript* hook = GeneralScript::_instance)
    hook->SendExceptionEmail(message, location);
  else
    report_exception(game, message, location);
}

// "RateUsCheckObj" and "StarClick" give "RateUsCheckObj : StarClick()".
std::string operation_location(const char* type, const char* operation) {
  return std::string(type) + " : " + operation + "()";
}
