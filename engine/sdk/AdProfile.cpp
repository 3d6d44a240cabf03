// Reading an ad-network profile. Publishers edit these files by hand to rehearse waterfalls and
// failures, so every problem names the file, the JSON pointer and what was expected.
#include "engine/sdk/AdProfile.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

// Inverts ad_format_name by trying each format, so the keys a profile file may use are exactly the
// names that function returns. A new format has to join this list as well. `out` is untouched when
// the name is unknown.
bool format_of(const std::string& name, AdFormat& out) {
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
    if (name == ad_format_name(f)) {
      out = f;
      return true;
    }
  return false;
}

// Both bounds are allowed, so 0 is valid. The message prints `max` as a whole number, which suits
// the limits passed here, 60 and 5.
double seconds(const JsonValue& v, double max) {
  if (!v->is_number()) v.fail("expected a number of seconds");
  const double s = v->get<double>();
  if (s < 0 || s > max)
    v.fail("expected seconds from 0 to " + std::to_string(static_cast<int>(max)));
  return s;
}

// `rule` comes in by value holding the inherited settings, and only the keys present overwrite it.
// With an inherited loadSeconds of 2, a unit that says just {"fill": "never"} still takes 2
// seconds to fail.
FillRule read_rule(const JsonValue& j, FillRule rule) {
  if (!j->is_object()) j.fail("expected an object with \"fill\", \"loadSeconds\", ...");
  j.only_keys({"fill", "loadSeconds", "errorCode", "errorMessage", "closeSeconds", "watchSeconds"},
              "a rule");
  for (const auto& [key, v] : j.members()) {
    if (key == "fill") {
      // A value that is not a string becomes empty and so ends in the fail below, which names the
      // place in the file.
      const std::string fill = v->is_string() ? v->get<std::string>() : std::string();
      if (fill == "always") {
        rule.kind = FillRule::Kind::Always;
      } else if (fill == "never") {
        rule.kind = FillRule::Kind::Never;
      } else if (fill.rfind("after:", 0) == 0 && fill.size() > 6 &&
                 fill.find_first_not_of("0123456789", 6) == std::string::npos && fill.size() < 12) {
        rule.kind = FillRule::Kind::After;
        // The digits start at index 6, so "after:3" gives 3. The size limit of 11 characters
        // leaves at most five digits, 99999, which stoi can always hold.
        rule.fail_first = std::stoi(fill.substr(6));
      } else {
        v.fail("expected \"always\", \"never\" or \"after:N\" (N failed loads first)");
      }
    } else if (key == "loadSeconds") {
      rule.load_seconds = seconds(v, 60);
    } else if (key == "errorCode") {
      if (!v->is_number_integer()) v.fail("expected an integer");
      rule.error_code = v->get<int>();
    } else if (key == "errorMessage") {
      if (!v->is_string()) v.fail("expected a string");
      rule.error_message = v->get<std::string>();
    } else if (key == "closeSeconds") {
      rule.close_seconds = seconds(v, AdProfile::kMaxCloseSeconds);
    } else if (key == "watchSeconds") {
      rule.watch_seconds = seconds(v, 60);
    }
  }
  return rule;
}

// `base` only seeds the rules of formats named in `j`. Formats left out are not copied, because
// AdProfile::rule falls back to the network's defaults for them.
std::map<AdFormat, FillRule> read_formats(const JsonValue& j,
                                          const std::map<AdFormat, FillRule>& base) {
  if (!j->is_object()) j.fail("expected an object of \"banner\", \"interstitial\", \"rewarded\"");
  std::map<AdFormat, FillRule> out;
  for (const auto& [key, v] : j.members()) {
    AdFormat f;
    if (!format_of(key, f))
      v.fail("unknown format \"" + key + "\" (expected banner, interstitial or rewarded)");
    const auto b = base.find(f);
    out[f] = read_rule(v, b != base.end() ? b->second : FillRule{});
  }
  return out;
}

AdProfile::Network read_network(const JsonValue& n) {
  if (!n->is_object()) n.fail("expected an object with \"default\" and \"units\"");
  n.only_keys({"default", "units"}, "a network");
  AdProfile::Network net;
  // Defaults are read before the units whatever their order in the file, since each unit's rules
  // start from them.
  if (n.has("default")) net.defaults = read_formats(n["default"], {});
  if (n.has("units")) {
    const JsonValue units = n["units"];
    if (!units->is_object()) units.fail("expected an object keyed by unit id");
    for (const auto& [unit, uv] : units.members()) net.units[unit] = read_formats(uv, net.defaults);
  }
  return net;
}

}  // namespace

const char* ad_format_name(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      break;
  }
  return "rewarded";
}

// The result refers into this profile or to the static rule, so it stays valid only while the
// profile lives and its maps are not changed.
const FillRule& AdProfile::rule(const std::string& network, const std::string& unit,
                                AdFormat format) const {
  static const FillRule kAlwaysFill{};
  const auto n = networks.find(network);
  if (n == networks.end()) return kAlwaysFill;
  // A unit that lists only "banner" still gets the network's default when asked for an
  // interstitial, because a missing format falls through.
  if (const auto u = n->second.units.find(unit); u != n->second.units.end())
    if (const auto r = u->second.find(format); r != u->second.end()) return r->second;
  if (const auto d = n->second.defaults.find(format); d != n->second.defaults.end())
    return d->second;
  return kAlwaysFill;
}

AdProfile AdProfile::load(const std::filesystem::path& file) {
  return from_json(read_json_file(file), file);
}

AdProfile AdProfile::parse(const std::string& text, const std::filesystem::path& file) {
  return from_json(parse_json_text(text, file.string()), file);
}

AdProfile AdProfile::from_json(const nlohmann::json& root, const std::filesystem::path& file) {
  const JsonValue doc(root, file.string());
  if (!root.is_object()) doc.fail("expected an object with \"networks\"");
  doc.only_keys({"description", "networks"}, "a profile");
  AdProfile profile;
  // A profile without networks is valid: every lookup then ends at the always-fill rule.
  if (!doc.has("networks")) return profile;
  const JsonValue networks = doc["networks"];
  if (!networks->is_object()) networks.fail("expected an object of \"admob\", \"ironsource\"");
  for (const auto& [name, n] : networks.members()) {
    // These names must match the ones the SDK classes pass to rule(). A misspelt network would
    // otherwise load quietly and never be found.
    if (name != "admob" && name != "ironsource")
      n.fail("unknown network \"" + name + "\" (expected admob or ironsource)");
    profile.networks[name] = read_network(n);
  }
  return profile;
}

}  // namespace engine
