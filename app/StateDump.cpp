// Building the state dump. Components and subsystems write plain nlohmann::json (keys sorted);
// the dump itself is ordered_json so the top-level sections and each record keep the order the
// contract lists, and module entries follow in key order.
#include "app/StateDump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/SceneStart.h"
#include "engine/core/Game.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Links.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/ShareSheet.h"

namespace app {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ordered_json vec3(engine::Vec3 v) {
  return ordered_json::array({v.x, v.y, v.z});
}

ordered_json object_record(const engine::Object& o) {
  ordered_json r;
  r["path"] = o.path();
  r["name"] = o.name();
  r["tag"] = o.tag();
  r["active"] = o.active_self();
  r["activeInHierarchy"] = o.active_in_hierarchy();
  r["survives"] = o.survives();
  r["position"] = vec3(o.position());
  r["localPosition"] = vec3(o.local_position());
  r["rotation"] = vec3(o.rotation());
  r["localScale"] = vec3(o.local_scale());
  ordered_json comps = ordered_json::array();
  for (const auto& c : o.components()) {
    ordered_json rec;
    rec["type"] = c->type_name();
    rec["enabled"] = c->enabled();
    json own = json::object();
    c->write_state(own);
    for (auto& [key, value] : own.items())
      if (key != "type" && key != "enabled") rec[key] = ordered_json(value);
    comps.push_back(std::move(rec));
  }
  r["components"] = std::move(comps);
  return r;
}

// The sections that modules fill, in the contract's order, with their empty values.
json module_sections() {
  json s = json::object();
  for (const char* key :
       {"toasts", "opened", "sounds", "ads", "analytics", "notifications", "shares"})
    s[key] = json::array();
  s["volume"] = 1;
  return s;
}

bool is_flat(const ordered_json& j) {
  for (const auto& e : j)
    if (e.is_structured()) return false;
  return true;
}

// Like dump(2), except that arrays of plain values (positions, colours) stay on one line.
void print_json(const ordered_json& j, int indent, std::string& out) {
  // Log lines may quote file names that are not UTF-8; those bytes are replaced, not fatal.
  const auto scalar = [](const ordered_json& v) {
    return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  };
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  const std::string close(static_cast<std::size_t>(indent), ' ');
  if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
    } else if (is_flat(j)) {
      out += '[';
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + scalar(j[i]);
      out += ']';
    } else {
      out += "[\n";
      for (std::size_t i = 0; i < j.size(); ++i) {
        out += pad;
        print_json(j[i], indent + 2, out);
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      out += close + ']';
    }
  } else if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += pad + scalar(ordered_json(it.key())) + ": ";
      print_json(it.value(), indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + '}';
  } else {
    out += scalar(j);
  }
}

}  // namespace

void round_floats(ordered_json& j) {
  if (j.is_number_float()) {
    double v = std::round(j.get<double>() * 10000.0) / 10000.0;
    if (v == 0) v = 0;  // no "-0.0"
    j = v;
  } else if (j.is_structured()) {
    for (auto& e : j) round_floats(e);
  }
}

ordered_json build_state(engine::Game& game) {
  engine::Game& g = game;
  const engine::Clock& clock = game.clock();

  // Modules first: one of them (the scene manager) may describe the scene itself.
  json sections = module_sections();
  for (const auto& s : game.subsystems()) s->write_state(sections);

  ordered_json root;
  root["time"] = {{"real", clock.real_time()},
                  {"game", clock.game_time()},
                  {"frame", clock.frame()},
                  {"timeScale", clock.time_scale()}};
  if (sections.contains("scene") && sections["scene"].is_object()) {
    // The scene manager describes the scene; the contract's key order is restored here.
    const json& own = sections["scene"];
    ordered_json scene;
    for (const char* key : {"name", "buildIndex"})
      if (own.contains(key)) scene[key] = ordered_json(own[key]);
    for (auto& [key, value] : own.items())
      if (!scene.contains(key)) scene[key] = ordered_json(value);
    root["scene"] = std::move(scene);
  } else {
    const SceneInfo scene = current_scene(g);
    root["scene"] = {{"name", scene.name}, {"buildIndex", scene.build_index}};
  }

  ordered_json objects = ordered_json::array();
  g.world().for_each([&](engine::Object& o) { objects.push_back(object_record(o)); });
  root["objects"] = std::move(objects);

  ordered_json settings = ordered_json::object();
  if (g.has_settings()) {
    for (const auto& e : g.settings().entries()) {
      if (e.is_int)
        settings[e.key] = {{"int", e.int_value}};
      else
        settings[e.key] = {{"string", e.string_value}};
    }
  }
  root["settings"] = std::move(settings);
  root["log"] = g.log().lines();
  if (g.log().lines_dropped() > 0) root["logDropped"] = g.log().lines_dropped();
  // Links are a service of the Game itself rather than a module's subsystem.
  for (const auto& address : g.links().opened()) sections["opened"].push_back(address);
  for (const auto& s : g.shares().shares())
    sections["shares"].push_back({{"text", s.text}, {"files", s.files}});
  for (const auto& n : g.notifications().scheduled()) {
    nlohmann::json entry{{"id", n.id},
                         {"title", n.request.title},
                         {"text", n.request.text},
                         {"delay", n.request.delay_seconds},
                         {"smallIcon", n.request.small_icon},
                         {"largeIcon", n.request.large_icon},
                         {"data", n.request.data}};
    // Due times on the run's clock keep the dump reproducible; one scheduled by an earlier run
    // has its wall-clock due time only in notifications.json.
    if (n.restored)
      entry["restored"] = true;
    else
      entry["due"] = n.at + n.request.delay_seconds;
    sections["notifications"].push_back(std::move(entry));
  }
  for (const auto& e : g.analytics().events()) {
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [name, value] : e.parameters) parameters[name] = value;
    // `released`: when the event was let go for upload, null while it waits for the consent.
    sections["analytics"].push_back(
        {{"name", e.name},
         {"parameters", parameters},
         {"at", e.at},
         {"released", e.released ? nlohmann::json(*e.released) : nlohmann::json()}});
  }

  for (const char* key :
       {"toasts", "opened", "sounds", "volume", "ads", "analytics", "notifications", "shares"})
    root[key] = ordered_json(sections[key]);
  // Sections a module adds beyond the contract's, in key order.
  for (auto& [key, value] : sections.items())
    if (!root.contains(key) && key != "quit") root[key] = ordered_json(value);
  root["quit"] = game.quit_requested();

  round_floats(root);
  return root;
}

std::string state_text(engine::Game& game) {
  std::string out;
  print_json(build_state(game), 0, out);
  out += '\n';
  return out;
}

void write_state(engine::Game& game, const std::string& target, std::ostream& out) {
  const std::string text = state_text(game);
  if (target == "-") {
    out << text;
    out.flush();
    if (!out) throw std::runtime_error("state dump: cannot write to standard output");
    return;
  }
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw std::runtime_error(target + ": cannot write the state dump");
}

}  // namespace app
