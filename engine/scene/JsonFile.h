// Reading the JSON files of the build (scene files, the build list): a file that cannot be
// read or parsed becomes a LoadError naming the file and the line and column of the fault.
// Also the JSON pointer helpers the loaders use to say where in a file a problem is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The whole file; throws LoadError when it is missing, not a regular file, larger than
// kMaxTextFileBytes or cannot be read.
std::string read_text_file(const std::filesystem::path& file);
// Parses `text`; a syntax error throws LoadError(file, "line L, column C", problem).
nlohmann::json parse_json_text(const std::string& text, const std::string& file);
nlohmann::json read_json_file(const std::filesystem::path& file);

// RFC 6901 pointers: "/objects/0/components/1/slider".
std::string pointer_to(const std::string& base, std::string_view key);
std::string pointer_to(const std::string& base, std::size_t index);

// "a string", "a number", ...: what a JSON value is, for "expected X, got Y" problems.
const char* json_kind(const nlohmann::json& j);

}  // namespace engine
