// AdProfile: how the local simulated ad network answers, read from an ad-network profile file
// (config/ads/*.json). Each network has a rule per format and may override it per unit id: fill
// or not, how long a load takes in real time, the error code and message of a failed load, and
// how soon the close button of a full-screen ad appears (never later than 5 s).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* ad_format_name(AdFormat format);

struct FillRule {
  enum class Kind { Always, Never, After };
  // Always fills, never fills, or fails the first `fail_first` loads of the unit and then fills.
  Kind kind = Kind::Always;
  int fail_first = 0;
  double load_seconds = 0.5;
  int error_code = 3;
  std::string error_message = "No fill.";
  // Full-screen formats: when the close button appears, and how long a rewarded video runs.
  double close_seconds = 2;
  double watch_seconds = 5;
};

struct AdProfile {
  // A full-screen ad of a children's app is closable within this many seconds.
  static constexpr double kMaxCloseSeconds = 5;

  struct Network {
    std::map<AdFormat, FillRule> defaults;
    // Unit id (AdMob) or app key (ironSource) -> format -> rule.
    std::map<std::string, std::map<AdFormat, FillRule>> units;
  };
  std::map<std::string, Network> networks;  // "admob", "ironsource"

  // The rule for one unit and format: the unit's own, else the network's, else always-fill.
  const FillRule& rule(const std::string& network, const std::string& unit, AdFormat format) const;

  // Throws LoadError naming the file, the JSON pointer and the problem.
  static AdProfile load(const std::filesystem::path& file);
  static AdProfile parse(const std::string& text, const std::filesystem::path& file);
  static AdProfile from_json(const nlohmann::json& root, const std::filesystem::path& file);
};

}  // namespace engine
