// How a JSON syntax error is worded for people: nlohmann's
// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." becomes
// "line 3, column 5: ...", the way the scene loader reports its files.
#pragma once

#include <string>

namespace engine {

inline std::string plain_json_error(std::string what) {
  const auto close = what.find("] ");
  if (!what.empty() && what.front() == '[' && close != std::string::npos)
    what = what.substr(close + 2);
  const std::string lead = "parse error at ";
  if (what.rfind(lead, 0) == 0) what = what.substr(lead.size());
  return what;
}

}  // namespace engine
