/*
 * Turns the operating-system text and the model name into one yes or no. CheckChinaMobile takes
 * the level from GetSDKLevel and the match from name_matches, and scenario_result combines them
 * without reading any state. IsChinaMobile stays false until the first check.
 */
#include "ads/connectivity/APICheck.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Device.h"
#include "engine/platform/RemoteConfig.h"

engine::PerGame<bool> APICheck::IsChinaMobile{false};

namespace {

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The three characters after the first "-", blanks around the number allowed.
int parse_level(const std::string& os) {
  const auto dash = os.find('-');
  if (dash == std::string::npos) throw std::invalid_argument("no \"-\" in \"" + os + "\"");
  // "API-27 (x" gives "27 ", which parses as 27 with a blank left over; "API-27(x" gives "27(" and
  // throws.
  const std::string part = os.substr(dash + 1, 3);
  std::size_t used = 0;
  const int level = std::stoi(part, &used);
  if (part.find_first_not_of(" \t", used) != std::string::npos)
    throw std::invalid_argument("\"" + part + "\" is not a number");
  return level;
}

}  // namespace

void APICheck::awake() {
  instance = this;
}

// Never fails: an unreadable text is logged and becomes 29, a level no scenario accepts, so only
// the name-only scenarios 4 and 5 can then be true.
int APICheck::GetSDKLevel() {
  try {
    return parse_level(game().device().info().os);
  } catch (const std::exception& e) {
    game().log().info(std::string("Could not find SDK Level with error : ") + e.what());
    return kFallbackLevel;
  }
}

// Matches any part of the model, ignoring case. An empty list matches nothing; an empty entry
// matches every model.
bool APICheck::name_matches() const {
  const std::string model = lower(game().device().info().model);
  for (const std::string& name : DeviceNames)
    if (model.find(lower(name)) != std::string::npos) return true;
  return false;
}

// Level 26 with a match passes scenario 10 but not 1. Unlisted numbers, such as 9, give false.
bool APICheck::scenario_result(int scenario, int level, bool match) {
  switch (scenario) {
    case 1:
    case 8:
      return level == 27 && match;
    case 2:
    case 3:
    case 6:
    case 7:
      return level == 27;
    case 4:
    case 5:
      return match;
    case 10:
    case 12:
      return (level == 27 || level == 26) && match;
    case 11:
      return level == 27 || level == 26;
    default:
      return false;
  }
}

bool APICheck::CheckChinaMobile(int AdsScnario) {
  // Read as the device check always has; what it should exclude is not decided, so it takes no
  // part in the answer.
  (void)game().remote_config().get_bool("ExcludeAll", false);
  IsChinaMobile = scenario_result(AdsScnario, GetSDKLevel(), name_matches());
  return IsChinaMobile;
}

void APICheck::register_type(engine::TypeRegistry& types) {
  types.add<APICheck>("APICheck")
      .field("DeviceNames", &APICheck::DeviceNames)
      .op("CheckChinaMobile", &APICheck::CheckChinaMobile)
      .op("GetSDKLevel", &APICheck::GetSDKLevel);
}
