// Installs the UI module: the Canvas, RectTransform, Image, RawImage, Text, Button, ScrollRect and
// VerticalLayoutGroup component types, the "font" asset decoder, the UiSystem (drawn over the
// world, first pointer hit tester, screen locator) and the Toasts. Install input and render first.
#pragma once

namespace engine {

class Game;
class TypeRegistry;

void install_ui(Game& game);

// Only the component types (for tools that check scenes without drawing).
void register_ui_types(TypeRegistry& types);

}  // namespace engine
