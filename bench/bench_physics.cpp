// Cost of the 2D bridge per fixed step: 500 dynamic boxes piling onto a floor (Box2D's work plus
// the transform sync and write-back), and 500 trigger pairs that only the bridge's own overlap
// tests find (dragged parts over kinematic slots).
#include <benchmark/benchmark.h>

#include "engine/core/Game.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Install.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kBodies = 500;

engine::Game& make_game(std::unique_ptr<engine::Game>& holder) {
  holder = std::make_unique<engine::Game>();
  holder->log().set_stderr(false);
  engine::install_physics(*holder);
  return *holder;
}

void BM_Step500DynamicBodies(benchmark::State& state) {
  std::unique_ptr<engine::Game> holder;
  engine::Game& game = make_game(holder);
  auto& floor = game.world().create("Floor");
  floor.set_position({0, -1, 0});
  floor.add_component<engine::BoxCollider2D>().size = {60, 1};
  for (int i = 0; i < kBodies; ++i) {
    auto& o = game.world().create("Box" + std::to_string(i));
    o.set_position({static_cast<float>(i % 25) * 1.2f - 15, static_cast<float>(i / 25) * 1.2f, 0});
    o.add_component<engine::BoxCollider2D>();
    o.add_component<engine::Rigidbody2D>();
  }
  auto* physics = game.subsystem<engine::Physics2D>();
  // Let the pile form first: the resting stack is the steady state a scene would see.
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) physics->fixed_step(0.02);
  for (auto _ : state) physics->fixed_step(0.02);
  state.SetItemsProcessed(state.iterations() * kBodies);
  state.counters["contacts"] = static_cast<double>(physics->contacts().touching_count());
}
BENCHMARK(BM_Step500DynamicBodies)->Arg(0)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_Step500DraggedPartsOverKinematicSlots(benchmark::State& state) {
  std::unique_ptr<engine::Game> holder;
  engine::Game& game = make_game(holder);
  std::vector<engine::Object*> parts;
  for (int i = 0; i < kBodies; ++i) {
    const float x = static_cast<float>(i % 25) * 3, y = static_cast<float>(i / 25) * 3;
    auto& slot = game.world().create("Slot" + std::to_string(i));
    slot.set_position({x, y, 0});
    slot.add_component<engine::BoxCollider2D>().is_trigger = true;
    slot.add_component<engine::Rigidbody2D>().body_type = engine::RigidbodyType2D::Kinematic;
    auto& part = game.world().create("Part" + std::to_string(i));
    part.set_position({x + 1.5f, y, 0});
    part.add_component<engine::BoxCollider2D>();
    parts.push_back(&part);
  }
  auto* physics = game.subsystem<engine::Physics2D>();
  physics->fixed_step(0.02);
  int frame = 0;
  for (auto _ : state) {
    // Every part moves each step, in and out of its slot: begins are found and delivered.
    const float dx = (++frame % 2) ? -1.2f : 1.2f;
    for (auto* p : parts) p->set_position(p->position() + engine::Vec3{dx, 0, 0});
    physics->fixed_step(0.02);
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_Step500DraggedPartsOverKinematicSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
