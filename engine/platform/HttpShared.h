// What the HTTP client's common part and its transport (HttpCurl.cpp natively, HttpFetch.cpp on
// the web) both see: the queue of jobs going out and the responses coming back, under one mutex.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {

struct Http::Shared {
  std::mutex mutex;
  // Jobs handed to the transport and not yet finished (the worker takes them natively).
  std::vector<std::unique_ptr<Job>> incoming;
  std::vector<std::pair<uint64_t, HttpResponse>> finished;
  bool stop = false;
  // The transport's own handle (libcurl's CURLM*, a plain void pointer in its API).
  void* multi = nullptr;
};

}  // namespace engine
