#include "engine/scene/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/scene/LoadError.h"

namespace engine {

std::string read_text_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    throw LoadError(file.string(), "", exists ? "cannot be read" : "file not found");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LoadError(file.string(), "", "cannot be read");
  return text.str();
}

nlohmann::json parse_json_text(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message reads "[json.exception.parse_error.101] parse error at line 3,
    // column 7: syntax error while parsing ..."; keep its position and its explanation.
    const std::string what = e.what();
    int line = 0, column = 0;
    const auto at = what.find("at line ");
    if (at != std::string::npos &&
        std::sscanf(what.c_str() + at, "at line %d, column %d", &line, &column) == 2) {
      const auto colon = what.find(": ", at);
      const std::string problem =
          colon == std::string::npos ? what.substr(at) : what.substr(colon + 2);
      throw LoadError(file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                      problem);
    }
    throw LoadError(file, "byte " + std::to_string(e.byte), what);
  }
}

nlohmann::json read_json_file(const std::filesystem::path& file) {
  return parse_json_text(read_text_file(file), file.string());
}

std::string pointer_to(const std::string& base, std::string_view key) {
  std::string out = base + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string pointer_to(const std::string& base, std::size_t index) {
  return base + "/" + std::to_string(index);
}

const char* json_kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

}  // namespace engine
