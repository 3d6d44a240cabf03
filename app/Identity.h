// The game's identity as the platform sees it: its data directory, its name on notifications,
// its store package id. The engine takes these from here and names no game itself.
#pragma once

#include "engine/platform/AppIdentity.h"

namespace app {

inline const engine::AppIdentity kIdentity{.data_dir_name = "robot-workshop",
                                           .display_name = "Robot Workshop",
                                           .package_id = "com.studio.robotworkshop"};

}  // namespace app
