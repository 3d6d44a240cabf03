// The JavaScript behind Browser.h. The data directory's copy to IndexedDB is driven from here
// with FS.syncfs; web/pre.js mounts the directory and fills it from IndexedDB before main().
#include "engine/platform/Browser.h"

#include <emscripten/emscripten.h>

namespace engine::browser {

namespace {

// clang-format off
EM_JS(int, js_open_tab, (const char* address), {
  // noopener: the opened page cannot script or navigate the game's tab.
  var w = window.open(UTF8ToString(address), "_blank", "noopener");
  return 1;
});

EM_JS(int, js_download, (const char* path), {
  var name = UTF8ToString(path);
  var bytes;
  try { bytes = FS.readFile(name); } catch (e) { return 0; }
  var type = name.toLowerCase().endsWith(".png") ? "image/png" : "application/octet-stream";
  var url = URL.createObjectURL(new Blob([bytes], {type: type}));
  var a = document.createElement("a");
  a.href = url;
  a.download = name.split("/").pop();
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
  return 1;
});

EM_JS(int, js_online, (), {
  return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(void, js_persist, (), {
  var p = Module.rwPersist || (Module.rwPersist = {running: false, again: false, done: 0, failed: 0});
  if (p.running) { p.again = true; return; }
  p.running = true;
  var run = function() {
    p.again = false;
    FS.syncfs(false, function(err) {
      if (err) { p.failed++; console.warn("robot-workshop: saving to IndexedDB failed: " + err); }
      else p.done++;
      if (p.again) run(); else p.running = false;
    });
  };
  run();
});

EM_JS(int, js_persist_pending, (), {
  return Module.rwPersist && Module.rwPersist.running ? 1 : 0;
});

EM_JS(int, js_timed_request, (const char* address, int timeout_ms), {
  var xhr = new XMLHttpRequest();
  var started = performance.now();
  try {
    xhr.open("GET", UTF8ToString(address), false);
    xhr.timeout = timeout_ms;
    xhr.send();
  } catch (e) { return -1; }
  // Any answer from the server, whatever its status, is a reply.
  return xhr.status > 0 ? Math.max(0, Math.round(performance.now() - started)) : -1;
});
// clang-format on

}  // namespace

bool open_tab(const std::string& address) {
  return js_open_tab(address.c_str()) != 0;
}

bool download(const std::string& path) {
  return js_download(path.c_str()) != 0;
}

bool online() {
  return js_online() != 0;
}

// The game, its file system and IndexedDB all live on the page's main thread.
void persist() {
  js_persist();
}

bool persist_pending() {
  return js_persist_pending() != 0;
}

int timed_request(const std::string& address, int timeout_ms) {
  return js_timed_request(address.c_str(), timeout_ms);
}

}  // namespace engine::browser
