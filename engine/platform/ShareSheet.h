// The platform's share sheet. A share hands over a text (and an optional subject) with the files
// that go with it; each one is recorded, in order, for the state dump. There is no share target
// on a desktop, so nothing leaves the machine: the record and a log line are the whole effect.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

// One share as the game asks for it. Built afresh for every share: a request that was kept and
// added to would hand the next share the earlier files too.
struct ShareRequest {
  std::string text{};
  std::string subject{};
  std::vector<std::string> files{};
};

class ShareSheet {
 public:
  explicit ShareSheet(Log& log) : log_(log) {}

  // Opens the sheet with `request`. Returns false, with a warning line and nothing recorded,
  // for a request with neither text nor files: the sheet would have nothing to offer.
  bool open(const ShareRequest& request);
  const std::vector<ShareRequest>& shares() const { return shares_; }

 private:
  Log& log_;
  std::vector<ShareRequest> shares_;
};

}  // namespace engine
