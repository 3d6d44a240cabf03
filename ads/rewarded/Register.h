// Registration of the rewarded-video flows, so scene files can name them.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once.
void register_rewarded_types(engine::Game& game);
// Every advertising module's types, lower layers first: the one call the app makes.
void register_ad_types(engine::Game& game);
