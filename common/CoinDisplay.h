// CoinDisplay: a component that shows the coin balance on its screen (the selection screen's
// counter, the colouring controller's, the runner's). A coin lock refreshes every display of
// the open scene after a purchase, so it needs no controller of another scene to be alive.
#pragma once

#include <cstdint>

class CoinDisplay {
 public:
  virtual ~CoinDisplay() = default;
  virtual void show_coins(int32_t balance) = 0;
};
