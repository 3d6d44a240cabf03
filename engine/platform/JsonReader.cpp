/*
 * Reads a text file, parses it as JSON and lets loaders walk the result, turning read and parse
 * failures into LoadError. read_json_file chains read_text_file and parse_json_text and returns a
 * document that the caller has to keep alive. JsonValue then descends through it with operator[],
 * members and elements, extending the JSON pointer at each step. Those steps accept a missing key
 * or a wrong type; a caller reports these through expect, fail or only_keys.
 */
#include "engine/platform/JsonReader.h"

#include <algorithm>

#include "engine/platform/FileRead.h"
#include "engine/platform/JsonText.h"

namespace engine {

std::string read_text_file(const std::filesystem::path& file) {
  try {
    return read_regular_file(file, kMaxTextFileBytes);
  } catch (const FileReadError& e) {
    throw LoadError(file.string(), "", e.what());
  }
}

nlohmann::json parse_json_text(std::string_view text, const std::string& file) {
  try {
    return parse_json_document(text);
  } catch (const JsonTextError& e) {
    throw LoadError(file, e.where, e.problem);
  }
}

nlohmann::json read_json_file(const std::filesystem::path& file) {
  return parse_json_text(read_text_file(file), file.string());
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

void JsonValue::fail(const std::string& problem) const {
  throw LoadError(file_, pointer_, problem);
}

void JsonValue::expect(bool ok, const std::string& what) const {
  // A missing member reads as null, so demanding a number there gives "expected a number, got
  // null".
  if (!ok) fail("expected " + what + ", got " + json_kind(*value_));
}

JsonValue JsonValue::operator[](std::string_view key) const {
  // Static, because the returned JsonValue keeps the address of this null after the call ends.
  // Lookups on it work too: a missing "a" followed by "b" yields null again, with pointer "/a/b".
  static const nlohmann::json kMissing;
  const nlohmann::json* member = &kMissing;
  if (value_->is_object())
    if (auto it = value_->find(key); it != value_->end()) member = &*it;
  return JsonValue(*member, file_, json_pointer_to(pointer_, key));
}

JsonValue JsonValue::operator[](std::size_t index) const {
  static const nlohmann::json kMissing;
  // The bound is tested first because indexing a const nlohmann array past its end is undefined.
  const bool present = value_->is_array() && index < value_->size();
  return JsonValue(present ? (*value_)[index] : kMissing, file_, json_pointer_to(pointer_, index));
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
  std::vector<std::pair<std::string, JsonValue>> out;
  // Another type gives an empty list, so a caller that needs an object must check with expect.
  if (!value_->is_object()) return out;
  out.reserve(value_->size());
  for (const auto& [key, value] : value_->items())
    out.emplace_back(key, JsonValue(value, file_, json_pointer_to(pointer_, key)));
  return out;
}

std::vector<JsonValue> JsonValue::elements() const {
  std::vector<JsonValue> out;
  if (!value_->is_array()) return out;
  out.reserve(value_->size());
  for (std::size_t i = 0; i < value_->size(); ++i)
    out.emplace_back((*value_)[i], file_, json_pointer_to(pointer_, i));
  return out;
}

void JsonValue::only_keys(std::initializer_list<std::string_view> keys, const char* owner) const {
  if (!value_->is_object()) fail("expected an object");
  for (const auto& item : value_->items()) {
    const std::string& key = item.key();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    std::string problem = "unknown key \"" + key + "\"";
    if (owner) {
      problem += std::string(" (") + owner + " has ";
      // With owner "a scene" and keys name and objects, the text ends in "(a scene has name,
      // objects)".
      for (auto k = keys.begin(); k != keys.end(); ++k)
        problem.append(k == keys.begin() ? "" : ", ").append(*k);
      problem += ")";
    }
    (*this)[key].fail(problem);
  }
}

}  // namespace engine
