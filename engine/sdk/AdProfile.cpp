// Reading an ad-network profile. Publishers edit these files by hand to rehearse waterfalls and
// failures, so every problem names the file, the JSON pointer and what was expected.
#include "engine/sdk/AdProfile.h"

#include <nlohmann/json.hpp>

#include "engine/platform/PlatformConfig.h"
#include "engine/scene/JsonFile.h"

namespace engine {

namespace {

using nlohmann::json;

// Never returns, so the checks below can use a value on the line after they test it without an
// else branch.
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& pointer,
                       const std::string& problem) {
  throw ConfigError(file.string() + ": " + pointer + ": " + problem);
}

// Matches against ad_format_name, so the keys a profile accepts are exactly the names that
// function returns. `out` stays untouched when it returns false. A new format has to be added to
// this list as well as to the enum.
bool format_of(const std::string& name, AdFormat& out) {
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
    if (name == ad_format_name(f)) {
      out = f;
      return true;
    }
  return false;
}

double seconds(const json& v, const std::filesystem::path& file, const std::string& p, double max) {
  if (!v.is_number()) fail(file, p, "expected a number of seconds");
  const double s = v.get<double>();
  // Both ends are allowed: with a max of 5, the values 0 and 5 pass and 5.1 fails.
  if (s < 0 || s > max)
    fail(file, p, "expected seconds from 0 to " + std::to_string(static_cast<int>(max)));
  return s;
}

// `rule` arrives by value holding the inherited settings, and each key present overwrites one
// field. A key left out therefore keeps the inherited value instead of going back to the built-in
// default.
FillRule read_rule(const json& j, FillRule rule, const std::filesystem::path& file,
                   const std::string& p) {
  if (!j.is_object()) fail(file, p, "expected an object with \"fill\", \"loadSeconds\", ...");
  for (const auto& [key, v] : j.items()) {
    const std::string kp = pointer_to(p, key);
    if (key == "fill") {
      // A value that is not a string becomes an empty one, which matches no form below and ends in
      // the same error as a misspelt word.
      const std::string fill = v.is_string() ? v.get<std::string>() : std::string();
      if (fill == "always") {
        rule.kind = FillRule::Kind::Always;
      } else if (fill == "never") {
        rule.kind = FillRule::Kind::Never;
      } else if (fill.rfind("after:", 0) == 0 && fill.size() > 6 &&
                 fill.find_first_not_of("0123456789", 6) == std::string::npos && fill.size() < 12) {
        // The prefix is 6 characters long, so the size must be 7 to 11, leaving one to five
        // digits. "after:3" gives 3 and "after:99999" still passes, while "after:100000" is
        // refused, so std::stoi cannot overflow.
        rule.kind = FillRule::Kind::After;
        rule.fail_first = std::stoi(fill.substr(6));
      } else {
        fail(file, kp, "expected \"always\", \"never\" or \"after:N\" (N failed loads first)");
      }
    } else if (key == "loadSeconds") {
      rule.load_seconds = seconds(v, file, kp, 60);
    } else if (key == "errorCode") {
      if (!v.is_number_integer()) fail(file, kp, "expected an integer");
      rule.error_code = v.get<int>();
    } else if (key == "errorMessage") {
      if (!v.is_string()) fail(file, kp, "expected a string");
      rule.error_message = v.get<std::string>();
    } else if (key == "closeSeconds") {
      rule.close_seconds = seconds(v, file, kp, AdProfile::kMaxCloseSeconds);
    } else if (key == "watchSeconds") {
      rule.watch_seconds = seconds(v, file, kp, 60);
    } else {
      fail(file, kp, "unknown key \"" + key + "\"");
    }
  }
  return rule;
}

// The result holds only the formats named in `j`. Formats found only in `base` are not copied,
// because AdProfile::rule falls back to the network's defaults for them.
std::map<AdFormat, FillRule> read_formats(const json& j, const std::map<AdFormat, FillRule>& base,
                                          const std::filesystem::path& file, const std::string& p) {
  if (!j.is_object())
    fail(file, p, "expected an object of \"banner\", \"interstitial\", \"rewarded\"");
  std::map<AdFormat, FillRule> out;
  for (const auto& [key, v] : j.items()) {
    AdFormat f;
    if (!format_of(key, f))
      fail(file, pointer_to(p, key),
           "unknown format \"" + key + "\" (expected banner, interstitial or rewarded)");
    const auto b = base.find(f);
    // For example, if the default interstitial has loadSeconds 2 and a unit gives only "fill":
    // "never", the unit's rule never fills and still takes 2 seconds to answer.
    out[f] = read_rule(v, b != base.end() ? b->second : FillRule{}, file, pointer_to(p, key));
  }
  return out;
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

// Looks up with find so that asking about an unknown network or unit inserts nothing. The
// reference points into this profile's maps or at the static rule, so it must not be kept after
// the profile changes or goes away.
const FillRule& AdProfile::rule(const std::string& network, const std::string& unit,
                                AdFormat format) const {
  static const FillRule kAlwaysFill{};
  const auto n = networks.find(network);
  if (n == networks.end()) return kAlwaysFill;
  // A unit that is listed but has no entry for this format still falls through to the network's
  // defaults.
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

// Fills a local profile and returns it only after the whole tree has passed, so a bad value
// anywhere throws and no half-read profile gets out.
AdProfile AdProfile::from_json(const nlohmann::json& root, const std::filesystem::path& file) {
  if (!root.is_object()) fail(file, "", "expected an object with \"networks\"");
  AdProfile profile;
  for (const auto& [key, v] : root.items()) {
    if (key == "description") continue;
    if (key != "networks") fail(file, pointer_to("", key), "unknown key \"" + key + "\"");
    if (!v.is_object()) fail(file, "/networks", "expected an object of \"admob\", \"ironsource\"");
    for (const auto& [name, n] : v.items()) {
      const std::string p = pointer_to("/networks", name);
      // A misspelt network has to stop here, since rule() answers an unknown name with always-fill
      // and the mistake would otherwise go unnoticed.
      if (name != "admob" && name != "ironsource")
        fail(file, p, "unknown network \"" + name + "\" (expected admob or ironsource)");
      if (!n.is_object()) fail(file, p, "expected an object with \"default\" and \"units\"");
      Network net;
      // nlohmann::json iterates object keys in sorted order, so "default" is read before "units"
      // whatever their order in the file. The units need that, because they start from
      // net.defaults.
      for (const auto& [part, pv] : n.items()) {
        if (part == "default") {
          net.defaults = read_formats(pv, {}, file, p + "/default");
        } else if (part == "units") {
          if (!pv.is_object()) fail(file, p + "/units", "expected an object keyed by unit id");
          for (const auto& [unit, uv] : pv.items())
            net.units[unit] = read_formats(uv, net.defaults, file, pointer_to(p + "/units", unit));
        } else {
          fail(file, pointer_to(p, part), "unknown key \"" + part + "\"");
        }
      }
      profile.networks[name] = std::move(net);
    }
  }
  return profile;
}

}  // namespace engine
