// Network state and ping. "The device reports a network connection" comes from the machine (an
// interface other than loopback is up) unless the platform configuration names the network kind.
// A ping runs without blocking a frame: a real ICMP echo on a worker thread (or the configured
// fixed reply time); the caller keeps the Ping and polls `is_done()`.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Ping.h"
#include "engine/platform/PlatformConfig.h"

namespace engine {

class Clock;
class Log;

// One ping in flight or finished. `time()` is the reply time in milliseconds, -1 until done or
// when no reply came.
class Ping {
 public:
  explicit Ping(std::string target) : target_(std::move(target)) {}
  const std::string& target() const { return target_; }
  bool is_done() const { return done_; }
  int time() const { return time_ms_; }

  // The service finishes a ping.
  void finish(int time_ms) {
    done_ = true;
    time_ms_ = time_ms;
  }

 private:
  std::string target_;
  bool done_ = false;
  int time_ms_ = -1;
};

class Network {
 public:
  // How long a real echo waits for its reply.
  static constexpr int kEchoTimeoutMs = 1000;

  explicit Network(const Clock& clock) : clock_(clock) {}
  // Where the one line about echoes being impossible goes.
  void set_log(Log& log) { log_ = &log; }

  // Fixed answers from the platform configuration; unset values ask the machine.
  void configure(std::optional<NetworkKind> kind, std::optional<int> ping_reply_ms);

  // Where the connectivity check pings ("pingTarget" of the platform configuration).
  void set_ping_target(std::string target) { ping_target_ = std::move(target); }
  const std::string& ping_target() const { return ping_target_; }

  NetworkKind kind() const;
  bool has_connection() const { return kind() != NetworkKind::None; }

  // Starts a ping to `target`. With a configured reply time the ping is done once that much real
  // time has passed; otherwise a real echo goes out on a worker thread and the ping is done
  // with its round trip, or -1 after kEchoTimeoutMs without a reply (both seen by `update`).
  std::shared_ptr<Ping> ping(const std::string& target);
  // Called once a frame by the game: finishes due pings.
  void update();

 private:
  struct Pending {
    std::shared_ptr<Ping> ping;
    double due_real = 0;
    int reply_ms = -1;
    std::future<EchoResult> echo{};  // valid for a real echo
  };

  const Clock& clock_;
  std::optional<NetworkKind> kind_;
  std::optional<int> reply_ms_;
  std::vector<Pending> pending_;
  Log* log_ = nullptr;
  bool told_no_echo_ = false;
  std::string ping_target_ = "127.0.0.1";
};

}  // namespace engine
