// One ICMP echo, sent and awaited on the calling thread (the network service runs it on a
// worker). It uses the unprivileged echo socket where net.ipv4.ping_group_range admits the user,
// else a raw socket where the process may open one (root, CAP_NET_RAW); with neither there is
// no echo to send and the result says why.
#pragma once

#include <string>

namespace engine {

struct EchoResult {
  // Round trip in whole milliseconds; -1 when no reply came in time or nothing could be sent.
  int ms = -1;
  // Why no echo could be sent at all (no socket, unknown address); empty otherwise.
  std::string problem{};
};

// `target` is an IPv4 address or a host name.
EchoResult icmp_echo(const std::string& target, int timeout_ms);

}  // namespace engine
