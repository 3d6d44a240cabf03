// The web's connectivity check: a page cannot send ICMP, so an echo is one timed HTTP request
// to the ping target, and any answer counts as the reply. A target that is the page's own host
// is asked on the page's own origin (scheme and port), which needs no cross-origin permission;
// any other target is asked as http://<target>/ and must allow this page by CORS to be seen.
#include <emscripten/emscripten.h>

#include "engine/platform/Browser.h"
#include "engine/platform/Ping.h"

namespace engine {

namespace {

// clang-format off
EM_JS(char*, js_ping_address, (const char* target), {
  var t = UTF8ToString(target);
  var here = (typeof location !== "undefined") ? location : null;
  var address = (here && here.hostname === t) ? here.origin + "/" : "http://" + t + "/";
  return stringToNewUTF8(address);
});
// clang-format on

}  // namespace

EchoResult icmp_echo(const std::string& target, int timeout_ms) {
  EchoResult r;
  if (target.empty()) {
    r.problem = "no ping target is configured";
    return r;
  }
  if (!browser::online()) return r;
  char* address = js_ping_address(target.c_str());
  const std::string url = address ? address : "";
  free(address);
  r.ms = browser::timed_request(url + "?ping", timeout_ms);
  return r;
}

}  // namespace engine
