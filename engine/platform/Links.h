// Opening addresses in the browser or store app. Every request is recorded for the state dump;
// on a desktop with a display the address is handed to xdg-open as one argument (never through
// a shell), and only http, https and market addresses are opened at all. When the platform
// configuration gates links, every one first goes through the grown-up's check that the UI
// installs (set_gate), and only an address that passed it is recorded and opened.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

class Links {
 public:
  // Shows the check for `address`; calls `pass` (at most once, on the main thread) when a
  // grown-up answered it, and never when the check failed or was closed.
  using Gate = std::function<void(const std::string& address, std::function<void()> pass)>;
  // Told, on the main thread, of a link the machine could not open (no browser), in words for
  // the screen.
  using ProblemListener = std::function<void(const std::string& problem)>;

  explicit Links(Log& log);
  // Whether to start xdg-open (a window run with a display); headless runs only record.
  void set_launch(bool launch) { launch_ = launch; }
  // Whether links wait for the gate ("parentalGate" in the platform configuration).
  void set_gated(bool gated) { gated_ = gated; }
  bool gated() const { return gated_; }
  void set_gate(Gate gate) { gate_ = std::move(gate); }
  void set_problem_listener(ProblemListener listener) { problem_listener_ = std::move(listener); }

  // Returns false, with a log line, for an empty address or one of another scheme, and for a
  // gated link when no gate is installed. A gated link returns true once the check is shown; it
  // is recorded and opened only when the check is passed.
  bool open(std::string_view address);
  const std::vector<std::string>& opened() const { return opened_; }

  // Hands the problems that the launcher's threads noticed to the listener; the UI calls it
  // every frame.
  void deliver_problems();

  static bool allowed(std::string_view address);
  static constexpr const char* kNoBrowser = "No web browser was found to open the link";

 private:
  struct Problems {
    std::mutex mutex;
    std::vector<std::string> pending;
  };
  void launch(const std::string& address);
  void problem(const std::string& text);

  Log& log_;
  bool launch_ = false;
  bool gated_ = false;
  Gate gate_;
  ProblemListener problem_listener_;
  std::vector<std::string> opened_;
  // Shared with the threads that wait for xdg-open, which may outlive this object.
  std::shared_ptr<Problems> problems_;
};

}  // namespace engine
