/*
 * Loads text and JSON from disk and turns the platform layer's exceptions into LoadError, so
 * callers have one type to catch. read_json_file() chains the two steps, reading and then parsing,
 * and both report the same file name.
 */
#include "engine/scene/JsonFile.h"

#include "engine/platform/FileRead.h"
#include "engine/platform/JsonText.h"
#include "engine/scene/LoadError.h"

namespace engine {

std::string read_text_file(const std::filesystem::path& file) {
  try {
    return read_regular_file(file, kMaxTextFileBytes);
  } catch (const FileReadError& e) {
    // The empty pointer says that the problem concerns the whole file and not a place in it.
    throw LoadError(file.string(), "", e.what());
  }
}

nlohmann::json parse_json_text(const std::string& text, const std::string& file) {
  try {
    return parse_json_document(text);
  } catch (const JsonTextError& e) {
    throw LoadError(file, e.where, e.problem);
  }
}

nlohmann::json read_json_file(const std::filesystem::path& file) {
  return parse_json_text(read_text_file(file), file.string());
}

std::string pointer_to(const std::string& base, std::string_view key) {
  return json_pointer_to(base, key);
}

std::string pointer_to(const std::string& base, std::size_t index) {
  // Digits need no escaping in a JSON pointer, so plain joining is enough: "/objects" and 0 give
  // "/objects/0".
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
    // The library keeps three number types apart, but a reader of the file sees one kind.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

}  // namespace engine
