/*
 * Connects the UI to a game: it registers component types and the font decoder, adds the UI
 * subsystems, then hooks them into links, rendering and input through callbacks. Rendering and
 * input are looked up at the moment of the call, so they must already be installed for their hooks
 * to be made.
 */
#include "engine/ui/Install.h"

#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParentalGate.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFlash.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// Canvases draw just after the world, a camera flash over them; toasts over everything else.
constexpr int kCanvasOverlay = 0;
constexpr int kFlashOverlay = 500;
constexpr int kToastOverlay = 1000;
// The UI answers before 2D colliders (10).
constexpr int kUiHitPriority = 0;

}  // namespace

// Touches nothing but the registry, so it works without a Game.
void register_ui_types(TypeRegistry& types) {
  Canvas::register_type(types);
  RectTransform::register_type(types);
  Image::register_type(types);
  RawImage::register_type(types);
  Text::register_type(types);
  Button::register_type(types);
  ScrollRect::register_type(types);
  VerticalLayoutGroup::register_type(types);
}

void install_ui(Game& game) {
  register_ui_types(game.types());
  game.assets().register_decoder(
      Font::kAssetKind, [](const nlohmann::json& description, const std::string& root) {
        // The decoder hands back a pointer to the base Asset, so the Font is converted here.
        return std::static_pointer_cast<Asset>(Font::decode(description, root));
      });
  // The subsystems are created before any hook, because the callbacks below keep plain pointers to
  // them. Those pointers must stay valid for as long as links, rendering or input can call back.
  UiSystem& ui = game.add_subsystem<UiSystem>(game);
  Toasts& toasts = game.add_subsystem<Toasts>(game);
  ParentalGate& gate = game.add_subsystem<ParentalGate>(game);
  ScreenFlash& flash = game.add_subsystem<ScreenFlash>(game);
  // Links ask the gate only when the platform configuration gates them.
  game.links().set_gate([g = &gate](const std::string& address, std::function<void()> pass) {
    g->ask(address, std::move(pass));
  });
  // A link that cannot open must say so on screen rather than leave a tap doing nothing.
  game.links().set_problem_listener(
      [t = &toasts](const std::string& problem) { t->show(problem, true); });
  UiSystem* u = &ui;
  // Without a renderer only the drawing hooks are skipped; the types, the decoder and the link
  // callbacks stay installed.
  if (auto* render = game.subsystem<RenderSystem>()) {
    render->add_overlay(kCanvasOverlay, [u](Painter& p) { u->draw(p); });
    render->add_overlay(kFlashOverlay, [f = &flash](Painter& p) { f->draw(p); });
    Toasts* t = &toasts;
    // The text renderer is fetched from the UiSystem at each draw, not captured at installation.
    render->add_overlay(kToastOverlay, [u, t](Painter& p) { t->draw(p, u->text_renderer()); });
  } else {
    game.log().warning(
        "ui: no render module installed yet, so canvases are not drawn; call "
        "install_render before install_ui");
  }
  if (auto* input = game.subsystem<Input>()) {
    // Hit testing and locating both go to the same UiSystem that draws the canvases, so pointer
    // events and pictures come from one owner.
    input->add_hit_tester(kUiHitPriority, [u](Vec2 p) { return u->hit_test(p); });
    input->set_locator([u](Object& o) { return u->locate(o); });
  } else {
    game.log().warning(
        "ui: no input module installed yet, so the UI gets no pointer events; call "
        "install_input before install_ui");
  }
}

}  // namespace engine
