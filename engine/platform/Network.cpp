/*
 * Answers whether the device has a network and runs pings that a caller polls without waiting.
 * ping queues a Pending and returns its Ping at once; update, run each frame, finishes those that
 * are due or whose worker is ready and drops them from the queue. Values from configure take
 * precedence over the machine's interfaces and over real echoes.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// An interface other than loopback that is up and running.
bool machine_has_network() {
#ifdef __EMSCRIPTEN__
  // A page sees no interfaces; the browser says whether it has a network.
  return browser::online();
#endif
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
    if (i->ifa_addr == nullptr) continue;
    const unsigned flags = i->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

void Network::configure(std::optional<NetworkKind> kind, std::optional<int> ping_reply_ms) {
  kind_ = kind;
  reply_ms_ = ping_reply_ms;
}

NetworkKind Network::kind() const {
  if (kind_) return *kind_;
  return machine_has_network() ? NetworkKind::Wifi : NetworkKind::None;
}

std::shared_ptr<Ping> Network::ping(const std::string& target) {
  auto p = std::make_shared<Ping>(target);
  if (reply_ms_) {
    // Due on the real-time clock: a 250 ms reply asked for at 10.0 s is finished by the first
    // update from 10.25 s on.
    pending_.push_back(Pending{p, clock_.real_time() + *reply_ms_ / 1000.0, *reply_ms_});
  } else {
    Pending echo{p};
    echo.echo = std::async(std::launch::async, icmp_echo, target, kEchoTimeoutMs);
    pending_.push_back(std::move(echo));
  }
  return p;
}

void Network::update() {
  const double now = clock_.real_time();
  std::erase_if(pending_, [&](Pending& p) {
    if (p.echo.valid()) {
      // A zero wait only asks for the state; get would block the frame until the worker ends.
      if (p.echo.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
      const EchoResult r = p.echo.get();
      if (!r.problem.empty() && !told_no_echo_ && log_) {
        told_no_echo_ = true;
        log_->warning("ping: no echo can be sent (" + r.problem + "); pings get no reply");
      }
      p.ping->finish(r.ms);
      return true;
    }
    // The tolerance absorbs rounding in the sum that made due_real.
    if (p.due_real > now + 1e-9) return false;
    p.ping->finish(p.reply_ms);
    return true;
  });
}

}  // namespace engine
