// The browser's side of the platform services in the web build: the page's tab, its downloads,
// its network state and the persistence of the data directory (IndexedDB behind IDBFS). Only
// the web build compiles Browser.cpp; native code never calls these.
#pragma once

#include <string>

namespace engine::browser {

// Opens `address` in a new tab, without giving that page a handle on this one.
bool open_tab(const std::string& address);
// Offers the file at `path` (the page's virtual file system) as a download.
bool download(const std::string& path);
// navigator.onLine: false only when the browser knows it has no network at all.
bool online();
// Copies the data directory to IndexedDB. Writes made while a copy runs start another one
// when it ends, so the last write is always copied.
void persist();
// A copy to IndexedDB has been asked for and has not finished: what the game shows must not
// run ahead of what a reload would find.
bool persist_pending();
// One timed GET of `address`; the reply time in milliseconds, -1 without an answer in time.
// Blocks, so it runs on a worker thread only.
int timed_request(const std::string& address, int timeout_ms);

}  // namespace engine::browser
