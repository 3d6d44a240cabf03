// PopupsGame: a TestGame with the ad manager (its links set, as the start-up scene leaves it) and
// a stand-in for the ad initialiser on it that counts CallAdsNow, and menu starts of the popup
// fixture (tests/fixtures/services/popups.scene.json).
#pragma once

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

namespace popupstest {

// Where the ad initialiser will sit: on the surviving ad manager's object.
class AdsStartRecorder : public engine::Component {
 public:
  void CallAdsNow() { ++calls; }
  int calls = 0;
};

class PopupsGame : public test::TestGame {
 public:
  PopupsGame() {
    if (!game().types().find("AdsStartRecorder"))
      game()
          .types()
          .add<AdsStartRecorder>("AdsStartRecorder")
          .op("CallAdsNow", &AdsStartRecorder::CallAdsNow);
    engine::Object& o = game().world().create("AdManager");
    o.set_active(false);
    ads = &o.add_component<AssignAdIds_Zel>();
    ads->moreGames = "https://example.com/more";
    ads->privacypolicy = "https://example.com/privacy";
    recorder = &o.add_component<AdsStartRecorder>();
    o.set_active(true);
  }

  // One start of the menu: the scene is built (awake) and runs its first frame (start).
  void start_menu() {
    load("tests/fixtures/services/popups.scene.json");
    step();
  }
  bool shown(const std::string& path) { return find(path)->active_in_hierarchy(); }
  int setting(const std::string& key) { return game().settings().get_int(key, -1); }
  void set(const std::string& key, int value) { game().settings().set_int(key, value); }
  template <class T>
  T& services() {
    return *find("/Services")->get_component<T>();
  }
  std::vector<std::string> opened() { return game().links().opened(); }

  AssignAdIds_Zel* ads = nullptr;
  AdsStartRecorder* recorder = nullptr;
};

}  // namespace popupstest
