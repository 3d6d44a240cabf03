// The one reader of the JSON files people write (scenes, the build list, scripts, platform
// configurations, ad-network profiles, animations): a regular file of bounded size, parsed with
// bounded nesting, read through JsonValue, whose every problem is a LoadError naming the file,
// the JSON pointer of the value and what is wrong with it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/LoadError.h"

namespace engine {

// The whole file; LoadError(file, "", problem) when it is missing, not a regular file, larger
// than kMaxTextFileBytes or cannot be read.
std::string read_text_file(const std::filesystem::path& file);
// Parses `text` with parse_json_document's bounds; a syntax error throws
// LoadError(file, "line L, column C", problem).
nlohmann::json parse_json_text(std::string_view text, const std::string& file);
nlohmann::json read_json_file(const std::filesystem::path& file);

// "a string", "a number", ...: what a JSON value is, for "expected X, got Y" problems.
const char* json_kind(const nlohmann::json& j);

// One value of a document being read, with the file and the pointer that its problems name.
// It refers into the document, which must outlive it.
class JsonValue {
 public:
  JsonValue(const nlohmann::json& value, std::string file, std::string pointer = {})
      : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

  const nlohmann::json& json() const { return *value_; }
  const nlohmann::json* operator->() const { return value_; }
  const std::string& file() const { return file_; }
  // "" for the whole document.
  const std::string& pointer() const { return pointer_; }

  // Throws LoadError(file, pointer, problem).
  [[noreturn]] void fail(const std::string& problem) const;
  // Fails with "expected <what>, got <kind>" unless `ok`.
  void expect(bool ok, const std::string& what) const;

  bool has(std::string_view key) const { return value_->is_object() && value_->contains(key); }
  // The member `key` of an object, or element `index` of a list; a missing one reads as null
  // (with the pointer it would have).
  JsonValue operator[](std::string_view key) const;
  JsonValue operator[](std::size_t index) const;
  std::size_t size() const { return value_->size(); }
  // The members of an object in the document's order; the elements of a list.
  std::vector<std::pair<std::string, JsonValue>> members() const;
  std::vector<JsonValue> elements() const;

  // Fails unless this is an object whose every key is one of `keys`: at the first other one with
  // unknown key "k", and with `owner` the keys it may have: ... (a scene has name, objects, ...).
  void only_keys(std::initializer_list<std::string_view> keys, const char* owner = nullptr) const;

 private:
  const nlohmann::json* value_;
  std::string file_;
  std::string pointer_;
};

}  // namespace engine
