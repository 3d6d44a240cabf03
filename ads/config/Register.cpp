/*
 * Registers two component types, looking each one up by name first so that a repeated call adds
 * nothing.
 */
#include "ads/config/Register.h"

#include "ads/config/AdsInitilizer.h"
#include "ads/config/SceneBanner.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_ad_config_types(engine::Game& game) {
  if (!game.types().find("AdsInitilizer")) AdsInitilizer::register_type(game.types());
  if (!game.types().find("SceneBanner")) SceneBanner::register_type(game.types());
}
