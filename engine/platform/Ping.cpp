/*
 * Sends one ICMP echo request over IPv4 and blocks until its reply or the deadline. icmp_echo
 * resolves the target, opens a socket, builds the packet with its checksum, then reads packets
 * until one passes the tests for type, sequence and sender. A result without a problem and with ms
 * at -1 means that the echo could not be delivered or went unanswered. Calls may run on several
 * threads at once; next_sequence is the state they share.
 */
#include "engine/platform/Ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

// Internet checksum: big-endian 16-bit words are summed, the carries folded back in and the result
// inverted. The bytes 08 00 00 01 add up to 0x0801 and give 0xf7fe. An odd last byte counts as the
// high half of a word.
uint16_t checksum(const unsigned char* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<uint16_t>(~sum));
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::atomic<uint16_t> next_sequence{1};

}  // namespace

EchoResult icmp_echo(const std::string& target, int timeout_ms) {
  EchoResult result;
  addrinfo hints{};
  // Only IPv4 results are asked for, so the address found fits the sockaddr_in it is copied into.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(target.c_str(), nullptr, &hints, &found) != 0 || !found) {
    result.problem = "cannot resolve \"" + target + "\"";
    return result;
  }
  sockaddr_in to{};
  std::memcpy(&to, found->ai_addr, sizeof to);
  freeaddrinfo(found);

  bool raw = false;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = fd >= 0;
  }
  if (fd < 0) {
    result.problem =
        "this user may not send echo requests (net.ipv4.ping_group_range excludes its group "
        "and raw sockets need CAP_NET_RAW)";
    return result;
  }
  Socket sock(fd);

  // The kernel rewrites the identifier of an unprivileged echo socket; the sequence number
  // tells our reply apart either way.
  const uint16_t sequence = next_sequence++;
  const uint16_t ident = static_cast<uint16_t>(getpid());
  unsigned char packet[sizeof(icmphdr) + 16] = {};
  auto* header = reinterpret_cast<icmphdr*>(packet);
  header->type = ICMP_ECHO;
  header->code = 0;
  header->un.echo.id = htons(ident);
  header->un.echo.sequence = htons(sequence);
  std::memcpy(packet + sizeof(icmphdr), "reachability....", 16);
  // Filled in last, over the finished packet, while the field itself is still zero.
  header->checksum = checksum(packet, sizeof packet);

  const auto sent = std::chrono::steady_clock::now();
  if (sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
    return result;  // unreachable: no reply
  // Fixed once, so that foreign packets or an interrupted poll cannot stretch the wait.
  const auto deadline = sent + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return result;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    unsigned char reply[1500];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t n =
        recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n <= 0) continue;
    size_t offset = 0;
    // A raw socket delivers the IP header too; ihl counts 32-bit words, so 5 means 20 bytes to
    // skip.
    if (raw) offset = static_cast<size_t>(reinterpret_cast<const iphdr*>(reply)->ihl) * 4;
    if (static_cast<size_t>(n) < offset + sizeof(icmphdr)) continue;
    const auto* answer = reinterpret_cast<const icmphdr*>(reply + offset);
    // A raw socket also sees other processes' traffic and, on loopback, our own request.
    if (answer->type != ICMP_ECHOREPLY || ntohs(answer->un.echo.sequence) != sequence) continue;
    if (raw && ntohs(answer->un.echo.id) != ident) continue;
    if (from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
    const auto took = std::chrono::steady_clock::now() - sent;
    // Truncated: 0.4 ms becomes 0, which still differs from the -1 of no reply.
    result.ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
    return result;
  }
}

}  // namespace engine
