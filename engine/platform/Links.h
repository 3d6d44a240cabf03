// Opening addresses in the browser or store app. Every request is recorded for the state dump;
// on a desktop with a display the address is handed to xdg-open as one argument (never through
// a shell), and only http, https and market addresses are opened at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

class Links {
 public:
  explicit Links(Log& log) : log_(log) {}
  // Whether to start xdg-open (a window run with a display); headless runs only record.
  void set_launch(bool launch) { launch_ = launch; }

  // Returns false, with a log line, for an empty address or one of another scheme.
  bool open(std::string_view address);
  const std::vector<std::string>& opened() const { return opened_; }

  static bool allowed(std::string_view address);

 private:
  Log& log_;
  bool launch_ = false;
  std::vector<std::string> opened_;
};

}  // namespace engine
