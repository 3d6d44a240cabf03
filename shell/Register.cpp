/*
 * Makes the shell's component types known to the game's type registry and restores the saved sound
 * state. The two functions are independent, but restoring needs the settings store to be open.
 */
#include "shell/Register.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "shell/menu/GrownUpsCorner.h"
#include "shell/menu/Main_Page_Rok.h"
#include "shell/scenes/Back_ToMainPage.h"
#include "shell/scenes/LoadScene.h"
#include "shell/scenes/Loading.h"
#include "shell/scenes/LoadingHandeler_Zel.h"
#include "shell/selection/Level_Lock.h"
#include "shell/selection/Selection11.h"
#include "shell/selection/SelectionPages.h"
#include "shell/sound/BgSoundScript.h"
#include "shell/sound/SoundManager.h"
#include "shell/sound/Sound_Effect.h"
#include "shell/sound/Sound_Script_Rok.h"

// "Loading" stands for the whole set: the first call registers every type below, so finding that
// one name means all are there. A new type belongs after this check, or a second call would
// register it again.
void register_shell_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("Loading")) return;
  AssignAdIds_Zel::register_type(types);
  Sound_Effect::register_type(types);
  BgSoundScript::register_type(types);
  Sound_Script_Rok::register_type(types);
  Loading::register_type(types);
  LoadScene::register_type(types);
  LoadingHandeler_Zel::register_type(types);
  Back_ToMainPage::register_type(types);
  Main_Page_Rok::register_type(types);
  GrownUpsCorner::register_type(types);
  Selection11::register_type(types);
  SelectionPages::register_type(types);
  Level_Lock::register_type(types);
}

void restore_shell_state(engine::Game& game) {
  shell::restore_sound(game);
}
