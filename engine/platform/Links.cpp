/*
 * Decides whether an address may be opened, optionally holds it for the gate, then records it and
 * hands it to the browser or xdg-open. open does the checks and either calls launch at once or
 * passes the gate a callback that does. Failures seen by xdg-open's exit callback are queued under
 * a mutex, and deliver_problems later logs them and tells the listener.
 */
#include "engine/platform/Links.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/platform/Spawn.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

namespace engine {

namespace {

// xdg-open's exit statuses for "no program for this kind of address" and "it failed to start".
constexpr int kXdgNoTool = 3;
constexpr int kXdgActionFailed = 4;

}  // namespace

Links::Links(Log& log) : log_(log), problems_(std::make_shared<Problems>()) {}

bool Links::allowed(std::string_view address) {
  std::string lower(address.substr(0, 9));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                      lower.rfind("market://", 0) == 0;
  const bool clean = std::none_of(address.begin(), address.end(),
                                  [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return scheme && clean;
}

bool Links::open(std::string_view address) {
  if (address.empty()) {
    log_.warning("link: nothing to open (empty address)");
    return false;
  }
  if (!allowed(address)) {
    log_.warning("link: refused to open '" + std::string(address) +
                 "' (only http, https and market addresses are opened)");
    return false;
  }
  // An owned copy, since the gate's callback may run after the caller's view is gone.
  std::string target(address);
  if (!gated_) {
    launch(target);
    return true;
  }
  if (!gate_) {
    log_.warning("link: '" + target +
                 "' not opened: links wait for a grown-up's check and none is installed");
    return false;
  }
  log_.info("link: '" + target + "' waits for a grown-up's check");
  // The callback holds this, so it must not run after this object is destroyed.
  gate_(target, [this, target] { launch(target); });
  return true;
}

void Links::launch(const std::string& address) {
  // Recorded before the launch_ test, so runs that start nothing still list it.
  opened_.push_back(address);
  if (!launch_) return;
#ifdef __EMSCRIPTEN__
  // In a browser a link is a new tab next to the game's.
  browser::open_tab(address);
  return;
#endif
  const bool started = spawn_detached({"xdg-open", address}, [problems = problems_](int code) {
    if (code != kXdgNoTool && code != kXdgActionFailed) return;
    std::lock_guard lock(problems->mutex);
    problems->pending.emplace_back(kNoBrowser);
  });
  if (!started) {
    log_.warning("link: could not start xdg-open for '" + address + "'");
    problem(kNoBrowser);  // recorded: the game asked for it
  }
}

void Links::problem(const std::string& text) {
  if (problem_listener_) problem_listener_(text);
}

void Links::deliver_problems() {
  // Swapped out so the lock is free while the listener runs, and each problem is delivered once.
  std::vector<std::string> pending;
  {
    std::lock_guard lock(problems_->mutex);
    pending.swap(problems_->pending);
  }
  for (const auto& text : pending) {
    log_.warning("link: " + text);
    problem(text);
  }
}

}  // namespace engine
