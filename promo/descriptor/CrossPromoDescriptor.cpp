/*
 * Turns a feed's JSON text into a CrossPromoDescriptor, or into nothing plus one logged error. The
 * helpers throw on the first value of a wrong type and parse_descriptor catches it, so one bad
 * entry rejects the whole text and no partial list gets out.
 */
#include "promo/descriptor/CrossPromoDescriptor.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

namespace promo {

namespace {

using nlohmann::json;

std::optional<std::string> text_of(const json& node, const char* key) {
  auto it = node.find(key);
  // An absent key and a null are the same to callers; a number or an object is an error.
  if (it == node.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not text");
  return it->get<std::string>();
}

AppItem parseItem(const json& node) {
  if (!node.is_object()) throw std::runtime_error("a list entry is not an object");
  return AppItem{text_of(node, "AppTitle"), text_of(node, "IconUrl"), text_of(node, "Id")};
}

CrossPromoDescriptor parseResponse(const FeedNames& feed, std::string_view text,
                                   const std::string& own_package_id) {
  // Downloaded text: bounded nesting and numbers, and an error that never repeats its bytes.
  const json root = engine::parse_json_document(text);
  if (!root.is_object()) throw std::runtime_error("the descriptor is not a JSON object");
  CrossPromoDescriptor desc;
  if (auto v = root.find(KEY_VERSION); v != root.end()) {
    if (!v->is_number_integer()) throw std::runtime_error("\"Version\" is not an integer");
    // Read as 64 bits so that a value such as 3000000000 is refused rather than cut down to 32.
    // Without the key, Version keeps its default.
    const auto n = v->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("\"Version\" is out of range");
    desc.Version = static_cast<int32_t>(n);
  }
  const std::string key = list_key();
  if (auto list = root.find(key); list != root.end()) {
    if (!list->is_array()) throw std::runtime_error("\"" + key + "\" is not a list");
    for (const json& node : *list) {
      AppItem item = parseItem(node);
      // Entries after a dropped one move up, so indexes count the kept entries, not those in the
      // text. An entry without an Id is kept.
      if (feed.drops_own_app && item.Id && *item.Id == own_package_id) continue;
      desc.Items.push_back(std::move(item));
    }
  }
  // Counted after the drop: three entries with the own app among them give 2.
  desc.AppsCount = static_cast<int32_t>(desc.Items.size());
  return desc;
}

}  // namespace

std::string list_key() {
  return std::string(KEY_APPLIST) + KEY_ANDROID;
}

std::optional<CrossPromoDescriptor> parse_descriptor(const FeedNames& feed, std::string_view json,
                                                     const std::string& own_package_id,
                                                     engine::Log& log) {
  try {
    return parseResponse(feed, json, own_package_id);
  } catch (const std::exception& e) {
    std::string line = feed.parse_error;
    // The feed's own words, then the reason, so the two never run together.
    if (feed.parse_error_with_message) line += ": " + engine::plain_json_error(e.what());
    log.error(line);
    return std::nullopt;
  }
}

}  // namespace promo
