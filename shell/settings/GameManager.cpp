// GameManager's single instance.
#include "shell/settings/GameManager.h"

GameManager& GameManager::Instance() {
  // A function-local static is created on first use and never destroyed before exit, which is
  // the lifetime the drag component expects.
  static GameManager instance;
  return instance;
}
