/*
 * Opens and closes the parents' panel, asking the grown-ups' check first when links are gated and
 * a gate exists.
 */
#include "shell/menu/GrownUpsCorner.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Links.h"
#include "engine/ui/ParentalGate.h"

// With a gate this returns before the panel shows; the callback shows it later. It captures a
// `Ref` to the panel and not `this`, so it does not depend on this component still existing.
void GrownUpsCorner::Open() {
  engine::ParentalGate* gate = game().subsystem<engine::ParentalGate>();
  if (!game().links().gated() || !gate) {
    Panel->set_active(true);
    return;
  }
  // The panel may be gone with its scene by the time a grown-up has answered.
  gate->ask(kGateText, [panel = engine::Ref<engine::Object>(Panel.get())] {
    if (engine::Object* p = panel.get()) p->set_active(true);
  });
}

void GrownUpsCorner::Close() {
  Panel->set_active(false);
}

void GrownUpsCorner::register_type(engine::TypeRegistry& types) {
  types.add<GrownUpsCorner>("GrownUpsCorner")
      .field("Panel", &GrownUpsCorner::Panel)
      .op("Open", &GrownUpsCorner::Open)
      .op("Close", &GrownUpsCorner::Close);
}
