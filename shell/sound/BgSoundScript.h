// BgSoundScript: keeps the background-music object alive across scene loads, so the music plays
// on from scene to scene. A scene that holds it may be opened many times a run (the main menu),
// so a copy that finds the music already kept removes itself instead of starting a second,
// out-of-step track each visit. Put it before the object's AudioSource so the copy never sounds.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class BgSoundScript : public engine::Component {
 public:
  void awake() override;
  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
