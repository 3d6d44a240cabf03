// Parsing JSON from outside the program (files, stored state, downloads) with bounded cost and
// errors that say where: the JSON pointer of a value that is out of range or nested too deep, the
// line and column of a syntax error, never the text's bytes. Files go through JsonReader.h.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nest at most this deep; deeper documents are refused while parsing, before
// anything recursive (copies, dumps, loaders) sees them.
inline constexpr std::size_t kMaxJsonDepth = 256;

// `where` is a JSON pointer ("/objects/0/position/1", "" for the whole document) or
// "line L, column C" for a syntax error.
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string where, std::string problem)
      : std::runtime_error(where.empty() ? problem : where + ": " + problem),
        where(std::move(where)),
        problem(std::move(problem)) {}
  std::string where;
  std::string problem;
};

// Parses `text`; throws JsonTextError for a syntax error, a number that does not fit a double
// (`1e400`) or nesting deeper than kMaxJsonDepth.
nlohmann::json parse_json_document(std::string_view text);

// RFC 6901 pointers ("/objects/0/components/1/slider"): `base` extended by one object key,
// escaped as the RFC asks ("~" and "/"), or by one list index.
std::string json_pointer_to(const std::string& base, std::string_view key);
std::string json_pointer_to(const std::string& base, std::size_t index);

// How a JSON syntax error is worded for people: nlohmann's
// "[json.exception.parse_error.101] parse error at line 3, column 5: ...; last read: '...'"
// becomes "line 3, column 5: ...". The "last read" part is dropped: it repeats the file's bytes.
std::string plain_json_error(std::string what);

}  // namespace engine
