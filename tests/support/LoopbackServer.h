// A real HTTP server on 127.0.0.1 at a port the system picks, for tests of the HTTP client and
// of every service that fetches or uploads. Routes are cpp-httplib handlers set before start().
//
//   test::LoopbackServer server;
//   server.http().Get("/rc.json", [](auto&, auto& res) { res.set_content("{}", "application/json");
//   }); server.start(); client.get(server.url("/rc.json"), ...);
#pragma once

#include <httplib.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace test {

class LoopbackServer {
 public:
  // One request per connection: a client's idle keep-alive connection would otherwise hold
  // stop() for the server's keep-alive timeout.
  LoopbackServer() { server_.set_keep_alive_max_count(1); }
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& http() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // Handlers that sleep (slow drip, timeout) finish their sleep before this returns.
  void stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace test
