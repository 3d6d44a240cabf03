// Registration of the engagement services' component types (rate-us and privacy popups, the
// main menu's service buttons, analytics and the log switch, local notifications) so scene
// files can name them.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once: a second call finds the types there and changes nothing.
void register_engagement_types(engine::Game& game);
// At launch, once the store is open: analytics are held until the privacy policy counts as
// accepted, which a parent did in an earlier run or does on the menu (PrivacyPanel_Zel).
void restore_engagement_state(engine::Game& game);
