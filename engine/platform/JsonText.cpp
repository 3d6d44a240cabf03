// A SAX handler that builds the document itself so that it knows, at every value, the pointer of
// that value and how deep it sits: nlohmann's own DOM parser reports an overflowing number without
// a position and accepts any depth.
#include "engine/platform/JsonText.h"

#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// The parser's callbacks put each value into the innermost open container. stack_ points at the
// open containers inside root_ and pointers_ holds the JSON pointer of each, so the two must grow
// and shrink together. The addresses stay valid because only the container on top gains members,
// and none of its children is open at that moment.
class Builder final : public nlohmann::json_sax<json> {
 public:
  json take() { return std::move(root_); }

  bool null() override { return add(nullptr); }
  bool boolean(bool v) override { return add(v); }
  bool number_integer(number_integer_t v) override { return add(v); }
  bool number_unsigned(number_unsigned_t v) override { return add(v); }
  bool number_float(number_float_t v, const string_t&) override { return add(v); }
  bool string(string_t& v) override { return add(std::move(v)); }
  bool binary(binary_t& v) override { return add(json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  // Remembered until the value arrives, when place and next_pointer use it.
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    // nlohmann's id 406 marks a number too large for a double. The value has not been added yet,
    // so next_pointer still names its place.
    if (e.id == 406) {
      // Only number tokens overflow; a long one is cut so the line stays one line.
      const std::string shown = token.size() > 24 ? token.substr(0, 24) + "..." : token;
      throw JsonTextError(next_pointer(), "the number " + shown +
                                              " is out of range (numbers must be finite, "
                                              "at most about 1.8e308 in size)");
    }
    const std::string plain = plain_json_error(e.what());
    const auto colon = plain.find(": ");
    if (plain.rfind("line ", 0) == 0 && colon != std::string::npos)
      throw JsonTextError(plain.substr(0, colon), plain.substr(colon + 2));
    throw JsonTextError("", plain);
  }

 private:
  // The pointer the next value will have: its parent's pointer and its key or index.
  std::string next_pointer() const {
    // For an array the size is the next index: with two elements stored under "/a", the result is
    // "/a/2".
    std::string out = stack_.empty() ? "" : pointers_.back();
    if (!stack_.empty())
      out = stack_.back()->is_array() ? json_pointer_to(out, stack_.back()->size())
                                      : json_pointer_to(out, key_);
    return out;
  }

  json* place(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    // A repeated key finds its existing slot, so the last value wins.
    json& slot = parent[key_];
    slot = std::move(v);
    return &slot;
  }

  bool add(json&& v) {
    place(std::move(v));
    return true;
  }

  bool open(json&& container) {
    // Taken before place, which would enlarge a parent array and shift the index by one.
    std::string pointer = next_pointer();
    // Exactly 256 levels pass; with 256 containers open, the next one is refused.
    if (stack_.size() >= kMaxJsonDepth)
      throw JsonTextError(pointer, "lists and objects nest deeper than " +
                                       std::to_string(kMaxJsonDepth) + " levels");
    stack_.push_back(place(std::move(container)));
    pointers_.push_back(std::move(pointer));
    return true;
  }

  bool close() {
    stack_.pop_back();
    pointers_.pop_back();
    return true;
  }

  json root_;
  std::vector<json*> stack_;
  std::vector<std::string> pointers_;
  std::string key_;
};

}  // namespace

std::string json_pointer_to(const std::string& base, std::string_view key) {
  std::string out = base + "/";
  // Escaping character by character keeps an added "~" from being escaped again: "a/b~c" becomes
  // "/a~1b~0c".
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

std::string json_pointer_to(const std::string& base, std::size_t index) {
  return base + "/" + std::to_string(index);
}

json parse_json_document(std::string_view text) {
  Builder builder;
  // The result needs no check, since the callbacks return true and parse_error throws.
  json::sax_parse(text.begin(), text.end(), &builder);
  return builder.take();
}

std::string plain_json_error(std::string what) {
  // The bracketed id goes first, because the next test looks for its phrase at the very start.
  const auto close = what.find("] ");
  if (!what.empty() && what.front() == '[' && close != std::string::npos)
    what = what.substr(close + 2);
  const std::string lead = "parse error at ";
  if (what.rfind(lead, 0) == 0) what = what.substr(lead.size());
  if (const auto echo = what.find("; last read: "); echo != std::string::npos)
    what = what.substr(0, echo);
  return what;
}

}  // namespace engine
