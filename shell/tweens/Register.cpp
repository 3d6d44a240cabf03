/*
 * Passes the game's type registry to the register_type function of each shell component in turn,
 * so that scene files can name the types and fill in their fields. No component is created or
 * started here, and the registry is the only thing the calls share.
 */
#include "shell/tweens/Register.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Easing.h"
#include "shell/tweens/Active_Object.h"
#include "shell/tweens/Alpha_Value.h"
#include "shell/tweens/Demo_Play.h"
#include "shell/tweens/MoveAble_Object.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "shell/tweens/Play2.h"
#include "shell/tweens/PlayGameAds.h"
#include "shell/tweens/RotateAble_Object.h"
#include "shell/tweens/RotateTweenHelper.h"
#include "shell/tweens/ScaleAble_Object.h"
#include "shell/tweens/ScaleTweenHelper.h"
#include "shell/tweens/Translate.h"
#include "shell/tweens/offOncollder.h"
#include "shell/tweens/offall.h"

void register_tween_components(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  MoveAble_Object::register_type(types);
  RotateAble_Object::register_type(types);
  ScaleAble_Object::register_type(types);
  MoveTweenHelper::register_type(types);
  RotateTweenHelper::register_type(types);
  ScaleTweenHelper::register_type(types);
  Alpha_Value::register_type(types);
  Active_Object::register_type(types);
  offall::register_type(types);
  offOncollder::register_type(types);
  Translate::register_type(types);
  Demo_Play::register_type(types);
  PlayGameAds::register_type(types);
  // The operation names added here, PlayAds1 and PlayNow1, are the strings Play2 hands to
  // invoke_repeating and invoke, so they must change together.
  Play2::register_type(types);
}
