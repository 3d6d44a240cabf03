// An engine operation that completes over frames (a scene load, an asset release, a download).
// Routines await it with wait_for(op); it is polled on the main thread only.
#pragma once

#include <string>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool is_done() const = 0;
  // 0..1; operations without a measure report 0 until done, then 1.
  virtual float progress() const { return is_done() ? 1.0f : 0.0f; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 protected:
  void fail(std::string message) { error_ = std::move(message); }

 private:
  std::string error_;
};

// An operation that is already over when it is handed out (for instance a request that failed).
class FinishedOperation : public AsyncOperation {
 public:
  explicit FinishedOperation(std::string error = {}) {
    if (!error.empty()) fail(std::move(error));
  }
  bool is_done() const override { return true; }
};

}  // namespace engine
