/*
 * Owns the tree of objects and the list of templates, drives the components' lifecycle calls and
 * answers searches over the tree. Objects are built detached; adopting one links it, marks its
 * subtree born and wakes what is active. Waking queues a component for run_starts, and run_updates
 * passes over it until its start has been run. Destroy requests queue handles, which
 * flush_destroys works off in rounds. Callbacks may change the tree at nearly every step, so
 * handles are looked up again after them, and live_ gets null slots that are compacted after the
 * update pass.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

World::~World() {
  // Free without lifecycle calls: the game is going away.
  templates_.clear();
  roots_.clear();
}

Object& World::create(std::string name, Object* parent) {
  return adopt(make_detached(std::move(name)), parent);
}

std::unique_ptr<Object> World::make_detached(std::string name) {
  return std::make_unique<Object>(game_, std::move(name));
}

// Under a parent that is not born yet the subtree just becomes part of the detached tree; it is
// marked born and woken later, when that tree is adopted.
Object& World::adopt(std::unique_ptr<Object> root, Object* parent) {
  if (parent && !parent->born_) return parent->add_child(std::move(root));
  Object& ref = *root;
  ref.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(root));
  else
    roots_.push_back(std::move(root));
  // The whole subtree is marked born before the first awake runs, so an awake that adopts
  // something under a child not yet woken already takes the attached path above.
  std::function<void(Object&)> born = [&](Object& o) {
    o.born_ = true;
    for (auto& c : o.children_) born(*c);
  };
  born(ref);
  structure_changed();
  if (ref.active_in_hierarchy()) object_activated(ref);
  return ref;
}

// Every root is linked and born before any of them wakes, so an awake in the first root can find
// objects in the last one. Activation goes by handle because the callbacks of one root may free
// another.
void World::adopt_all(std::vector<std::unique_ptr<Object>> roots) {
  std::vector<Handle> order;
  std::function<void(Object&)> born = [&](Object& o) {
    o.born_ = true;
    for (auto& c : o.children_) born(*c);
  };
  for (auto& r : roots) {
    r->parent_ = nullptr;
    born(*r);
    order.push_back(r->handle_);
    roots_.push_back(std::move(r));
  }
  structure_changed();
  for (Handle h : order) {
    auto* o = static_cast<Object*>(game_.handles().get(h));
    if (o && o->active_in_hierarchy()) object_activated(*o);
  }
}

// A template is neither marked born nor activated here, and it stays out of roots_, so walks over
// the scene do not meet it; find_path reaches it through a leading '@'.
Object& World::add_template(std::unique_ptr<Object> root) {
  templates_.push_back(std::move(root));
  return *templates_.back();
}

// Awake runs once in a component's life, enabled or not. The conditions for going live are read
// after it, since awake may disable the component or deactivate its object.
void World::wake(Object& o, Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    game_.guard(&c, "Awake", [&] { c.awake(); });
  }
  if (c.enabled_ && !c.live_ && o.active_in_hierarchy()) make_live(c);
}

void World::make_live(Component& c) {
  c.live_ = true;
  // The slot number lets make_dead clear the entry without searching live_. It holds until
  // run_updates compacts the list and numbers it again.
  c.live_index_ = live_.size();
  live_.push_back(&c);
  if (c.listed_kind_) registries_[*c.listed_kind_].add(c);
  game_.guard(&c, "OnEnable", [&] { c.on_enable(); });
  // on_enable may already have disabled the component again; it is queued all the same, and
  // run_starts drops it if it is not enabled by then.
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    start_queue_.push_back(c.handle_);
  }
}

void World::make_dead(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  // The slot is nulled, not erased, because run_updates may be stepping through live_ by index
  // while a callback disables this component.
  if (c.live_index_ < live_.size() && live_[c.live_index_] == &c) live_[c.live_index_] = nullptr;
  if (c.listed_in_) c.listed_in_->remove(c);
  game_.guard(&c, "OnDisable", [&] { c.on_disable(); });
}

void World::object_activated(Object& o) {
  if (!o.active_ || o.destroying_) return;
  // Components may deactivate the object again from their awake or on_enable.
  std::vector<Handle> comps;
  for (auto& c : o.components_) comps.push_back(c->handle_);
  for (Handle h : comps) {
    if (!o.active_in_hierarchy()) return;
    if (auto* c = static_cast<Component*>(game_.handles().get(h))) wake(o, *c);
  }
  o.awoken_ = true;
  // Children are walked by index because a callback may append one, which can move the vector's
  // storage.
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    if (!o.active_in_hierarchy()) return;
    Object& child = *o.children_[i];
    if (child.active_) object_activated(child);
  }
}

void World::object_deactivated(Object& o) {
  for (auto& c : o.components_) make_dead(*c);
  game_.scheduler().stop_on_object(&o);
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    Object& child = *o.children_[i];
    // A child that is itself inactive was already shut down when it was deactivated, so its branch
    // is left alone.
    if (child.active_) object_deactivated(child);
  }
}

void World::component_enabled(Component& c) {
  wake(c.object(), c);
}

void World::component_disabled(Component& c) {
  make_dead(c);
}

void World::run_starts() {
  std::vector<Handle> queue;
  // Swapping the queue out means a component enabled during a start callback waits for the next
  // call of run_starts.
  queue.swap(start_queue_);
  for (Handle h : queue) {
    auto* c = static_cast<Component*>(game_.handles().get(h));
    if (!c) continue;
    // Cleared before the checks below, so that make_live can queue a component that was disabled
    // before its start.
    c->start_queued_ = false;
    if (c->started_) continue;
    if (!c->is_active_and_enabled()) continue;  // queued again when next enabled
    c->started_ = true;
    game_.guard(c, "Start", [&] { c->start(); });
  }
}

void World::run_updates() {
  // The count is fixed up front: components that go live during this pass are appended past it and
  // get their first update in a later pass. With 10 entries and 2 added, slots 10 and 11 are not
  // visited now.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (!c || !c->started_) continue;
    game_.guard(c, "Update", [&] { c->update(); });
  }
  std::erase(live_, nullptr);
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->live_index_ = i;
}

void World::destroy(Object& object, double delay) {
  // The delayed call keeps a handle, not a reference, so an object freed in the meantime makes it
  // a no-op. A delay of zero or less queues the object at once.
  if (delay > 0) {
    Handle h = object.handle_;
    game_.scheduler().call_later(this, "Destroy", delay, -1, [this, h] {
      if (auto* o = static_cast<Object*>(game_.handles().get(h))) destroy(*o);
    });
    return;
  }
  if (object.destroying_) return;
  // Marking the whole subtree makes a later destroy of a child return early, as it goes with this
  // object. A child queued before its parent stays in the queue, and destroy_now copes with both.
  std::function<void(Object&)> mark = [&](Object& o) {
    o.destroying_ = true;
    for (auto& c : o.children_) mark(*c);
  };
  mark(object);
  pending_objects_.push_back(object.handle_);
}

// destroying_ stays unset until the flush, so until then the component goes on working, updates
// included.
void World::destroy(Component& component) {
  if (component.destroying_ || component.destroy_pending_) return;
  component.destroy_pending_ = true;
  pending_components_.push_back(component.handle_);
}

void World::flush_destroys() {
  // Destroy callbacks may destroy more; keep going until nothing is pending.
  while (!pending_components_.empty() || !pending_objects_.empty()) {
    std::vector<Handle> comps;
    comps.swap(pending_components_);
    for (Handle h : comps)
      if (auto* c = static_cast<Component*>(game_.handles().get(h))) destroy_component_now(*c);
    std::vector<Handle> objs;
    objs.swap(pending_objects_);
    destroy_now(objs);
  }
}

void World::destroy_component_now(Component& c) {
  Object& o = c.object();
  // on_disable comes before on_destroy. destroying_ is set after it, and from then on wake refuses
  // to bring the component back.
  make_dead(c);
  c.destroying_ = true;
  if (c.awoken_) game_.guard(&c, "OnDestroy", [&] { c.on_destroy(); });
  game_.scheduler().stop_owned_by(&c);
  game_.scheduler().cancel_calls(&c);
  // The position is looked up after the callbacks, which may have added or removed components of
  // this object.
  auto it = std::find_if(o.components_.begin(), o.components_.end(),
                         [&](auto& p) { return p.get() == &c; });
  if (it == o.components_.end()) return;
  // Ownership moves to a local, so the component is freed at the end of the function, when its
  // list and the handle table no longer refer to it.
  std::unique_ptr<Component> owned = std::move(*it);
  o.components_.erase(it);
  game_.handles().remove(owned->handle_);
}

// An object's components get on_destroy before those of its children, while subsystems hear of the
// children first. A component that never had awake gets no on_destroy. Children in done were torn
// down earlier in the same batch and must not get their callbacks twice.
void World::tear_down(Object& o, const Doomed& done) {
  for (auto& c : o.components_) {
    c->destroying_ = true;
    if (c->awoken_) game_.guard(c.get(), "OnDestroy", [&] { c->on_destroy(); });
    game_.scheduler().stop_owned_by(c.get());
    game_.scheduler().cancel_calls(c.get());
  }
  game_.scheduler().stop_on_object(&o);
  for (auto& ch : o.children_)
    if (!done.contains(ch.get())) tear_down(*ch, done);
  for (auto& s : game_.subsystems()) s->object_destroyed(o);
}

void World::release_handles(Object& o) {
  for (auto& c : o.components_) game_.handles().remove(c->handle_);
  for (auto& ch : o.children_) release_handles(*ch);
}

// Hands over ownership without any lifecycle call and leaves parent_ as it was. Gives null if the
// object is in neither its parent's list, the roots nor the templates.
std::unique_ptr<Object> World::take(Object& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it == list.end()) {
    auto t =
        std::find_if(templates_.begin(), templates_.end(), [&](auto& p) { return p.get() == &o; });
    if (t == templates_.end()) return nullptr;
    auto owned = std::move(*t);
    templates_.erase(t);
    return owned;
  }
  auto owned = std::move(*it);
  list.erase(it);
  return owned;
}

void World::destroy_now(const std::vector<Handle>& objects) {
  // Each object is torn down in the order asked (its callbacks may still find the others);
  // then each list that held any of them is compacted once, so destroying N objects costs N,
  // not N times the length of their list.
  Doomed doomed;
  std::vector<Object*> order;
  for (Handle h : objects) {
    auto* o = static_cast<Object*>(game_.handles().get(h));
    if (!o || doomed.contains(o)) continue;
    // For a batch of parent then child, the child is skipped here. For child then parent, the
    // child is torn down first and tear_down passes over it when the parent's turn comes.
    bool inside = false;  // below an object of this batch: already torn down with it
    for (Object* p = o->parent_; p && !inside; p = p->parent_) inside = doomed.contains(p);
    if (inside) continue;
    o->destroying_ = true;
    if (o->active_in_hierarchy()) {
      // Cleared before the callbacks, so that enabling a component from on_disable cannot make it
      // live again.
      o->active_ = false;  // on_disable runs as for a deactivation
      object_deactivated(*o);
    }
    tear_down(*o, doomed);
    release_handles(*o);
    doomed.insert(o);
    order.push_back(o);
  }
  if (order.empty()) return;
  structure_changed();
  // Freed after every list is compacted; every handle into them is already dead.
  std::vector<std::unique_ptr<Object>> freed;
  auto unlink = [&](std::vector<std::unique_ptr<Object>>& list) {
    for (auto& p : list)
      if (doomed.contains(p.get())) freed.push_back(std::move(p));
    std::erase(list, nullptr);
  };
  std::unordered_set<Object*> parents;
  bool roots = false;
  for (Object* o : order) {
    // An object whose parent is doomed too stays in that parent's list and is freed along with it.
    if (o->parent_ && !doomed.contains(o->parent_))
      parents.insert(o->parent_);
    else if (!o->parent_)
      roots = true;
  }
  for (Object* p : parents) unlink(p->children_);
  if (roots) {
    unlink(roots_);
    // Roots and templates both have no parent, so a parentless object may be in either list.
    unlink(templates_);
  }
}

void World::clear_scene() {
  // Destroys already asked for are finished first; the last flush handles those that the teardown
  // callbacks add. Survivors stay, templates go.
  flush_destroys();
  std::vector<Handle> doomed;
  for (auto& r : roots_)
    if (!r->survives_) doomed.push_back(r->handle_);
  for (auto& t : templates_) doomed.push_back(t->handle_);
  destroy_now(doomed);
  flush_destroys();
}

// ---- cloning -------------------------------------------------------------------------------

namespace {

// Maps references inside the cloned subtree to their copies. Anything outside it, null included,
// comes back unchanged, so the clone shares those targets with the original.
class SubtreeMap final : public CloneMap {
 public:
  std::map<const Object*, Object*> objects;
  std::map<const Component*, Component*> components;
  Object* map(Object* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

}  // namespace

// Works in two passes: the full tree is built first, then fields are copied, so a reference to an
// object further down already has its copy in the map. Nothing wakes until adopt at the end, when
// the fields are filled in.
Object& World::clone(const Object& original, Object* parent) {
  SubtreeMap map;
  std::function<std::unique_ptr<Object>(const Object&)> copy_tree = [&](const Object& src) {
    auto dst = make_detached(src.name_);
    dst->tag_ = src.tag_;
    dst->active_ = src.active_;
    dst->local_position_ = src.local_position_;
    dst->local_rotation_ = src.local_rotation_;
    dst->local_scale_ = src.local_scale_;
    map.objects[&src] = dst.get();
    for (auto& c : src.components_) {
      if (c->destroying_) continue;
      Component& copy = dst->add_component(c->type());
      copy.enabled_ = c->enabled_;
      map.components[c.get()] = &copy;
    }
    for (auto& child : src.children_) {
      auto c = copy_tree(*child);
      c->parent_ = dst.get();
      dst->children_.push_back(std::move(c));
    }
    return dst;
  };
  auto copy = copy_tree(original);
  copy->set_name(original.name() + "(Clone)");
  // The map is ordered by address, not by hierarchy, so a field's copy must not rely on another
  // component having been filled in first.
  for (auto& [src, dst] : map.components)
    for (auto& f : src->type().fields) f->copy(*dst, *src, map);
  // Without a parent the copy becomes a root, so the original's overall placement replaces the
  // local one. With a parent, the local values are kept and apply relative to it.
  if (!parent) {
    copy->set_local_position(original.position());
    copy->set_local_rotation(original.rotation());
    copy->set_local_scale(original.lossy_scale());
  }
  return adopt(std::move(copy), parent);
}

// ---- searches ------------------------------------------------------------------------------

void World::for_each(const std::function<void(Object&)>& fn) const {
  // Visits a parent before its children, inactive objects included. The lists are iterated
  // directly, so fn must not add or remove objects.
  std::function<void(Object&)> walk = [&](Object& o) {
    fn(o);
    for (auto& c : o.children_) walk(*c);
  };
  // The open scene first, then the objects that survive scene loads.
  for (auto& r : roots_)
    if (!r->survives_) walk(*r);
  for (auto& r : roots_)
    if (r->survives_) walk(*r);
}

const ComponentRegistry& World::registry(const std::type_info& kind) {
  // Asking for a kind that has no entry yet creates an empty registry.
  return registries_[kind];
}

// Walks the whole tree to put the registry's members into scene order, so the cost follows the
// number of objects, not of matches.
std::vector<Component*> World::in_hierarchy_order(const ComponentRegistry& registry) const {
  std::vector<Component*> out;
  if (registry.size() == 0) return out;
  out.reserve(registry.size());
  for_each([&](Object& o) {
    for (auto& c : o.components_)
      if (c->listed_in_ == &registry) out.push_back(c.get());
  });
  return out;
}

std::size_t World::object_count() const {
  std::size_t n = 0;
  for_each([&](Object&) { ++n; });
  return n;
}

namespace {

template <class F>
Object* first_below(Object& o, const F& match) {
  if (match(o)) return &o;
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (Object* found = first_below(*o.child(i), match)) return found;
  return nullptr;
}

}  // namespace

// Searches stop at the first match: the main camera is looked up every frame, and it is
// usually among the first objects of a scene.
template <class F>
Object* World::first_where(const F& match) const {
  // Same order as for_each: the open scene in the first pass, survivors in the second.
  for (const bool survivors : {false, true})
    for (auto& r : roots_)
      if (r->survives_ == survivors)
        if (Object* found = first_below(*r, match)) return found;
  return nullptr;
}

Object* World::find(std::string_view name_or_path) const {
  if (name_or_path.find('/') != std::string_view::npos) {
    // find_path takes the leading slash as optional, so the name can go in as it is.
    Object* o = find_path(name_or_path);
    // find_path ignores whether an object is active, so that is checked here.
    return o && o->active_in_hierarchy() ? o : nullptr;
  }
  return first_where(
      [&](const Object& o) { return o.name_ == name_or_path && o.active_in_hierarchy(); });
}

Object* World::find_with_tag(std::string_view tag) const {
  return first_where([&](const Object& o) { return o.tag_ == tag && o.active_in_hierarchy(); });
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for_each([&](Object& o) {
    if (o.active_in_hierarchy() && o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

// For "/Canvas/Panel/Title" the slash is dropped, first is "Canvas", and "Panel/Title" is looked
// up below that root. If several roots share the name, the next is tried when one lacks the rest
// of the path. Inactive objects are found too.
Object* World::find_path(std::string_view path) const {
  if (path.empty()) return nullptr;
  const bool is_template = path.front() == '@';
  if (path.front() == '/' || is_template) path.remove_prefix(1);
  const auto slash = path.find('/');
  const auto first = path.substr(0, slash);
  auto search = [&](const std::vector<std::unique_ptr<Object>>& list) -> Object* {
    for (auto& r : list) {
      if (r->name_ != first) continue;
      if (slash == std::string_view::npos) return r.get();
      if (auto* o = r->find_child(path.substr(slash + 1))) return o;
    }
    return nullptr;
  };
  if (is_template) return search(templates_);
  for (const bool survivors : {false, true}) {
    for (auto& r : roots_) {
      if (r->survives_ != survivors || r->name_ != first) continue;
      if (slash == std::string_view::npos) return r.get();
      if (auto* o = r->find_child(path.substr(slash + 1))) return o;
    }
  }
  return nullptr;
}

}  // namespace engine
