// The one reader of hand-written JSON files: every problem names the file, the JSON pointer of
// the value (escaped, as a reader would type it) and what is wrong, and reading stays bounded.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/JsonReader.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Parses and reads inside one try block, so errors from the parser and from the read step come
// back the same way. When nothing is thrown, the fixed text returned matches no expected message
// and the case fails.
std::string problem(const std::string& text, const std::function<void(const JsonValue&)>& read) {
  try {
    const nlohmann::json doc = parse_json_text(text, "f.json");
    read(JsonValue(doc, "f.json"));
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonReader, ProblemsNameTheFileThePointerAndTheProblem) {
  struct Case {
    std::string text;
    std::function<void(const JsonValue&)> read;
    const char* says;
  };
  // In a JSON pointer "/" inside a key is written ~1 and "~" is written ~0, so the keys a/b and
  // c~d become /a~1b/c~0d. The last three cases fail while parsing, so their read step is empty:
  // 1e400 is beyond the largest double, about 1.8e308, and 300 nested arrays exceed the 256
  // levels.
  const Case cases[] = {
      {R"({"a/b": {"c~d": [1, 2]}})",
       [](const JsonValue& d) { d["a/b"]["c~d"][1].fail("too big"); },
       "f.json: /a~1b/c~0d/1: too big"},
      {"[1]", [](const JsonValue& d) { d.fail("expected an object"); },
       "f.json: expected an object"},
      {R"({"x": 1})", [](const JsonValue& d) { d["x"].expect(d["x"]->is_string(), "a name"); },
       "f.json: /x: expected a name, got a number"},
      {"{}", [](const JsonValue& d) { d["gone"].expect(!d["gone"]->is_null(), "a value"); },
       "f.json: /gone: expected a value, got null"},
      {R"({"name": 1, "colour": 2})",
       [](const JsonValue& d) {
         // The second argument names the kind of object and adds the list of allowed keys to the
         // message; the next case leaves it out and gets the short form.
         d.only_keys({"name", "tag"}, "an object");
       },
       "f.json: /colour: unknown key \"colour\" (an object has name, tag)"},
      {R"({"name": 1, "colour": 2})", [](const JsonValue& d) { d.only_keys({"name"}); },
       "f.json: /colour: unknown key \"colour\""},
      {"[[], 3]", [](const JsonValue& d) { d.elements()[1].only_keys({}); },
       "f.json: /1: expected an object"},
      {"{\"a\": 1,\n}", [](const JsonValue&) {}, "f.json: line 2, column 1: syntax error"},
      {R"({"a": [1e400]})", [](const JsonValue&) {}, "f.json: /a/0: the number 1e400 is out"},
      {std::string(300, '[') + std::string(300, ']'), [](const JsonValue&) {},
       "nest deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    const std::string what = problem(c.text, c.read);
    // Looks for a part of the message only, so the parser's own wording after it may vary.
    EXPECT_NE(what.find(c.says), std::string::npos) << c.text << "\n  gave: " << what;
  }
}

TEST(JsonReader, MembersAndElementsCarryTheirPointers) {
  const nlohmann::json doc = parse_json_text(R"({"b": [10, 20], "a": {"x": true}})", "f.json");
  const JsonValue root(doc, "f.json");
  std::string seen;
  // Members come in key order, not in file order: the text has b first, yet a is seen first.
  for (const auto& [key, value] : root.members()) seen += key + "=" + value.pointer() + " ";
  for (const JsonValue& e : root["b"].elements()) seen += e.pointer() + " ";
  EXPECT_EQ(seen, "a=/a b=/b /b/0 /b/1 ");
  EXPECT_TRUE(root.has("a"));
  EXPECT_FALSE(root["b"].has("a"));
  // Reading past the end of the two elements gives a null value instead of an error. It still
  // carries the pointer that was asked for, so a later complaint can name the place.
  EXPECT_TRUE(root["b"][7]->is_null());
  EXPECT_EQ(root["b"][7].pointer(), "/b/7");
}

TEST(JsonReader, AFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
  test::TempDir dir("rw-json");
  const auto file = dir.path() / "f.json";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // it is read.
  std::ofstream(file) << R"({"ok": true})";
  EXPECT_EQ(read_json_file(file)["ok"], true);
  const auto fails = [](const std::filesystem::path& p) {
    try {
      read_json_file(p);
    } catch (const LoadError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_EQ(fails(dir.path() / "none.json"),
            (dir.path() / "none.json").string() + ": file not found");
  // The directory exists, so this is told apart from a missing file.
  EXPECT_NE(fails(dir.path()).find(": not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace engine
