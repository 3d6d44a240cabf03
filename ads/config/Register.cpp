#include "ads/config/Register.h"

#include "ads/config/AdsInitilizer.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_ad_config_types(engine::Game& game) {
  if (!game.types().find("AdsInitilizer")) AdsInitilizer::register_type(game.types());
}
