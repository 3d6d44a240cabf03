// Scene files: every kind of fault is reported as "<file>: <pointer>: <problem>" and loads
// nothing; the documented example loads as written; the build list and `--check`.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Reflection.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/LoadError.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Check.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "tests/engine/scene/SceneTypes.h"

namespace scenetest {
namespace {

// One faulty scene file and the exact error it must give. The test compares pointer and problem as
// whole strings, so rewording a message in the parser means changing its row here as well.
struct BrokenCase {
  // Names the case three times over: in the generated test name, in gtest's print of the
  // parameter, and in the failure messages.
  const char* label;
  const char* text;
  const char* pointer;
  // The message alone, without file or pointer. For list fields the pointer stops at the field and
  // the message carries the position, as in "element 1: expected a 32-bit integer" for [1, "2"].
  const char* problem;
};

// Each scene has exactly one fault.
const BrokenCase kBroken[] = {
    {"bad JSON", "{\n  \"name\": \"X\",\n  \"objects\": [ { \"name\": \"A\", } ]\n}",
     "line 3, column 31",
     "syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"empty file", "", "line 1, column 1",
     "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
     "literal"},
    {"not an object", "[1]", "",
     "expected a scene object {\"name\": ..., \"objects\": [...]}, got a list"},
    {"unknown top-level key", R"({"name": "X", "objets": []})", "/objets",
     "unknown key \"objets\" (a scene has name, objects, templates)"},
    {"scene without a name", R"({"objects": []})", "", "a scene needs a \"name\""},
    {"object without a name", R"({"name": "X", "objects": [{"tag": "Player"}]})", "/objects/0",
     "an object needs a \"name\""},
    {"child without a name",
     R"({"name": "X", "objects": [{"name": "A", "children": [{"name": "B"}, {"active": true}]}]})",
     "/objects/0/children/1", "an object needs a \"name\""},
    {"name of the wrong kind", R"({"name": "X", "objects": [{"name": 7}]})", "/objects/0/name",
     "expected a non-empty string, got a number"},
    {"unknown object key", R"({"name": "X", "objects": [{"name": "A", "colour": "red"}]})",
     "/objects/0/colour",
     "unknown key \"colour\" (an object has name, tag, active, position, rotation, scale, "
     "components, children, survives)"},
    {"short position", R"({"name": "X", "objects": [{"name": "A", "position": [1]}]})",
     "/objects/0/position", "expected 2 or 3 numbers [x, y] or [x, y, z], got a list of 1 value"},
    {"survivor below a root",
     R"({"name": "X", "objects": [{"name": "A", "children": [{"name": "B", "survives": true}]}]})",
     "/objects/0/children/0/survives", "only a root object can survive scene loads"},
    {"component without a type",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"speed": 1}]}]})",
     "/objects/0/components/0", "a component needs a \"type\""},
    {"unknown component type",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spinner"}, {"type": "Spiner"}]}]})",
     "/objects/0/components/1/type", "unknown component type 'Spiner'"},
    {"unknown field",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spinner", "sped": 3}]}]})",
     "/objects/0/components/0/sped",
     "Spinner has no field 'sped' (its fields: speed, axis, clockwise)"},
    {"enabled of the wrong kind",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spinner", "enabled": 1}]}]})",
     "/objects/0/components/0/enabled", "expected true or false, got a number"},
    {"number field given a string",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spinner", "speed": "fast"}]}]})",
     "/objects/0/components/0/speed", "expected a number"},
    {"integer field given a fraction",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spawner", "count": 2.5}]}]})",
     "/objects/0/components/0/count", "expected a 32-bit integer"},
    {"enumeration member that does not exist",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "ScoreBoard", "mode": "Gold"}]}]})",
     "/objects/0/components/0/mode", "'Gold' is not a member of Mode (Coins, Parts)"},
    {"list element of the wrong kind",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "ScoreBoard", "steps": [1, "2"]}]}]})",
     "/objects/0/components/0/steps", "element 1: expected a 32-bit integer"},
    {"object reference to nothing",
     R"({"name": "X", "objects": [{"name": "Canvas"}, {"name": "A", "components": [{"type": "Spawner", "original": "/Canvas/Nope"}]}]})",
     "/objects/1/components/0/original", "no object at '/Canvas/Nope' in this scene"},
    {"template reference to nothing",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spawner", "original": "@Coins"}]}], "templates": [{"name": "Coin"}]})",
     "/objects/0/components/0/original", "no template object at '@Coins' in this scene"},
    {"path without a root marker",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spawner", "original": "A"}]}]})",
     "/objects/0/components/0/original",
     "'A' is not an object path: start it with '/' for a scene object or '@' for a template"},
    {"component reference to an object without that component",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spinner"}, {"type": "Spawner", "board": "/A"}]}]})",
     "/objects/0/components/1/board", "'/A' has no ScoreBoard"},
    {"event bound to a component the target lacks",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "ScoreBoard", "onFull": [{"target": "/A", "component": "Spawner", "method": "Spawn", "arg": 1}]}]}]})",
     "/objects/0/components/0/onFull", "'/A' has no Spawner"},
    {"event calling an operation that does not exist",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Spawner"}, {"type": "ScoreBoard", "onFull": [{"target": "/A", "component": "Spawner", "method": "Spwn"}]}]}]})",
     "/objects/0/components/1/onFull", "binding 0: Spawner has no operation 'Spwn'"},
    {"missing asset file",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Sign", "words": "nope.txt"}]}]})",
     "/objects/0/components/0/words", "nope.txt: file not found"},
    {"missing asset file in a list",
     R"({"name": "X", "objects": [{"name": "A", "components": [{"type": "Sign", "pages": ["hello.txt", {"file": "gone.txt"}]}]}]})",
     "/objects/0/components/0/pages", "element 1: gone.txt: file not found"},
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as the raw bytes of four pointers.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.label;
}

// Holds no state of its own; each case builds its own folder and game in the test body, so no case
// sees what another left behind.
class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, NamesFilePointerAndProblemAndBuildsNothing) {
  const BrokenCase& c = GetParam();
  TempDir dir;
  // This file must exist for the "missing asset file in a list" row: element 0 of its pages,
  // hello.txt, then loads, and the fault found is element 1, gone.txt.
  dir.write("hello.txt", "hi");
  const auto file = dir.write("case.scene.json", c.text);
  // The asset root is the temporary folder, so that asset names in the scene text such as
  // hello.txt are looked up beside the case file.
  Game game(GameOptions{.headless = true, .seed = 1, .asset_root = dir.path().string()});
  register_types(game);
  // Counted after the types are registered, so that whatever the game itself holds by now is in
  // the baseline and only handles made by the parse would change the number.
  const std::size_t handles = game.handles().live_count();
  try {
    parse_scene(file, game.types(), game.assets());
    // FAIL returns from the test, so the checks after the catch block run only when a LoadError
    // was thrown. An exception of another type is not caught here and also fails the case.
    FAIL() << c.label << ": parsed without an error";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file, file.string()) << c.label;
    EXPECT_EQ(e.pointer, c.pointer) << c.label;
    EXPECT_EQ(e.problem, c.problem) << c.label;
    const std::string where = e.pointer.empty() ? "" : e.pointer + ": ";
    EXPECT_EQ(std::string(e.what()), file.string() + ": " + where + c.problem);
  }
  // Several rows have good objects or components ahead of the fault, such as the Spinner before
  // the misspelt "Spiner". A parse that created things as it went would leave them behind and show
  // up in these counts.
  EXPECT_EQ(game.world().object_count(), 0u);
  EXPECT_EQ(game.handles().live_count(), handles);
  // The exception is the only report; parse_scene leaves it to its caller to log the text or not.
  EXPECT_TRUE(game.log().lines().empty());
}

// gtest allows only letters, digits and underscores in these names and wants them unique within
// the suite. The labels contain spaces, so they go through case_name first, and two labels must
// not come out the same.
INSTANTIATE_TEST_SUITE_P(Table, BrokenScene, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return case_name(info.param.label); });

TEST(SceneFile, MissingFileIsALoadError) {
  Game game;
  register_types(game);
  try {
    // The path is reported just as it was passed in, still relative, and with no pointer part,
    // because there is no document to point into.
    parse_scene("no/such.scene.json", game.types(), game.assets());
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), "no/such.scene.json: file not found");
  }
}

// ---- the documented example ---------------------------------------------------------------

TEST(SceneFile, DocumentedExampleLoadsAsWritten) {
  const auto example = source_dir() / "docs/examples/minimal.scene.json";
  // The example in the format document is this very file.
  EXPECT_NE(read_text_file(source_dir() / "docs/scene-format.md").find(read_text_file(example)),
            std::string::npos);

  Game game;
  register_types(game);
  const std::size_t handles = game.handles().live_count();
  ParsedScene parsed = parse_scene(example, game.types(), game.assets());
  // Parsing is safe on the loading thread: it made no objects and no handles.
  EXPECT_EQ(game.handles().live_count(), handles);
  EXPECT_EQ(parsed.name, "Minimal");
  // The six are Main Camera, Canvas, its children Score and Hint, Spawner and Music, all reached
  // by path further down. The template Coin and its child Sparkle are not in the count.
  EXPECT_EQ(parsed.object_count(), 6u);
  instantiate(game, parsed);
  World& w = game.world();

  Object* camera = w.find_path("/Main Camera");
  // ASSERT rather than EXPECT, because the lines below use the pointer and a null would crash the
  // whole test program instead of failing one test.
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tag(), "MainCamera");
  EXPECT_EQ(camera->local_position(), (Vec3{0, 0, -10}));
  EXPECT_EQ(camera->local_scale(), (Vec3{1, 1, 1}));
  auto* spinner = camera->get_component<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->speed, 90);
  EXPECT_EQ(spinner->axis, (Vec3{0, 0, 1}));
  EXPECT_FALSE(spinner->clockwise);  // not in the file: the C++ default stays

  Object* score = w.find_path("/Canvas/Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->tag(), "Untagged");
  EXPECT_EQ(score->local_position(), (Vec3{-2, 4, 0}));
  auto* board = score->get_component<ScoreBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->text, "0");
  // Equality here is exact, not approximate, so the expected green is written as the same division
  // the parser has to arrive at: 215 of 255, about 0.843.
  EXPECT_EQ(board->color, (Color{1, 215.0f / 255.0f, 0, 1}));
  EXPECT_EQ(board->mode, Mode::Coins);
  EXPECT_EQ(board->steps, (std::vector<int32_t>{10, 50, 100}));

  Object* hint = w.find_path("/Canvas/Hint");
  ASSERT_NE(hint, nullptr);
  // Path lookup and get_component also return inactive objects and disabled components; otherwise
  // neither of these two checks could be made.
  EXPECT_FALSE(hint->active_self());
  EXPECT_FALSE(hint->get_component<ScoreBoard>()->enabled());

  Object* spawner_obj = w.find_path("/Spawner");
  ASSERT_NE(spawner_obj, nullptr);
  EXPECT_EQ(spawner_obj->local_scale(), (Vec3{2, 2, 1}));
  auto* spawner = spawner_obj->get_component<Spawner>();
  EXPECT_EQ(spawner->count, 5);
  // Compares addresses: the path in the file must lead to the very component found through Score
  // above, not to one with equal fields.
  EXPECT_EQ(spawner->board.get(), board);
  // The list holds template roots only. Sparkle is reached as a child of Coin, so the size is 1
  // and not 2.
  ASSERT_EQ(w.templates().size(), 1u);
  Object& coin_template = *w.templates()[0];
  EXPECT_EQ(spawner->original.get(), &coin_template);
  // After the '@' the path descends by name just as a '/' path does, but it starts from the
  // templates.
  EXPECT_EQ(w.find_path("@Coin/Sparkle"), coin_template.child(0));

  EXPECT_TRUE(w.find_path("/Music")->survives());
  EXPECT_FALSE(camera->survives());

  // The event calls Spawner.Spawn(3); each clone's reference points into the clone itself.
  ASSERT_EQ(board->onFull.bindings.size(), 1u);
  EXPECT_EQ(board->onFull.bindings[0].target.get(), spawner_obj);
  // The call goes through at once. No frame is stepped between here and the check of the spawned
  // list.
  board->onFull.invoke();
  // The number comes from the argument stored in the binding, 3, and not from the spawner's own
  // count, which the file sets to 5.
  ASSERT_EQ(spawner->spawned.size(), 3u);
  Object& clone = *spawner->spawned[0];
  EXPECT_EQ(clone.name(), "Coin(Clone)");
  auto* coin = clone.get_component<Coin>();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->value, 1);
  EXPECT_EQ(coin->sparkle.get(), clone.child(0));
  EXPECT_EQ(clone.child(0)->local_position(), (Vec3{0, 0.5f, 0}));
  // Cloning must redirect the reference in the copy only. If it changed the template as well, the
  // next clone would start from a Coin pointing into an earlier clone.
  EXPECT_EQ(coin_template.get_component<Coin>()->sparkle.get(), coin_template.child(0));
  EXPECT_TRUE(game.log().lines().empty());
}

TEST(SceneFile, ReferencesResolveToTheFirstMatchInHierarchyOrder) {
  TempDir dir;
  // Pick comes first but refers to objects written after it, so references can only be settled
  // once the whole file is known. Both Rows have a Cell with a ScoreBoard, and only the second has
  // a Deep.
  const auto file = dir.write("refs.scene.json", R"({"name": "Refs", "objects": [
    {"name": "Pick", "components": [
      {"type": "Spawner", "original": "/Row/Cell", "board": "/Row/Cell"},
      {"type": "Coin", "sparkle": "/Row/Deep"}]},
    {"name": "Row", "children": [
      {"name": "Cell", "components": [{"type": "Spinner"}, {"type": "BigBoard"}, {"type": "ScoreBoard"}]}]},
    {"name": "Row", "children": [
      {"name": "Cell", "components": [{"type": "ScoreBoard"}]}, {"name": "Deep"}]}]})");
  Game game;
  register_types(game);
  instantiate(game, parse_scene(file, game.types(), game.assets()));
  Object* pick = game.world().find("Pick");
  // Roots keep file order: 0 is Pick, 1 and 2 are the two objects named Row.
  const auto& roots = game.world().roots();
  auto* s = pick->get_component<Spawner>();
  // "/Row/Cell" matches under both Rows. The earlier one wins, with no error for the ambiguity.
  EXPECT_EQ(s->original.get(), roots[1]->child(0));
  // The first component that is a ScoreBoard by its dynamic type.
  EXPECT_EQ(s->board.get(), roots[1]->child(0)->get_component<BigBoard>());
  // The first Row has no Deep: the path goes on with the next Row of that name.
  EXPECT_EQ(pick->get_component<Coin>()->sparkle.get(), roots[2]->child(1));
}

TEST(SceneFile, FindKeepsObjectsAndTemplatesApartAndSeesRootsAddedAfterALookup) {
  ParsedScene scene;
  // Makes a bare node by hand, so that find can be tested without a file. The scene's lists own
  // the nodes through unique_ptr, so a node stays at its address when a list grows.
  auto node = [](const char* name) {
    auto n = std::make_unique<SceneNode>();
    n->name = name;
    return n;
  };
  scene.objects.push_back(node("Coin"));
  scene.templates.push_back(node("Coin"));
  // The first character picks the list to search, which is why the two nodes named Coin do not
  // hide each other.
  EXPECT_EQ(scene.find("/Coin"), scene.objects[0].get());
  EXPECT_EQ(scene.find("@Coin"), scene.templates[0].get());
  // This miss is part of the test. If find remembers anything between calls, it must not keep
  // answering null once Late has been added.
  EXPECT_EQ(scene.find("/Late"), nullptr);
  // The nodes go straight into the vector and find gets no notice of it, so it has to see the
  // growth for itself.
  scene.objects.push_back(node("Late"));
  scene.objects.push_back(node("Coin"));
  EXPECT_EQ(scene.find("/Late"), scene.objects[1].get());
  EXPECT_EQ(scene.find("/Coin"), scene.objects[0].get()) << "still the first in file order";
  // Late was added to the objects only, and a lookup does not fall over from one list to the
  // other.
  EXPECT_EQ(scene.find("@Late"), nullptr);
  // A path without a marker simply finds nothing here. In a scene file the same mistake is a load
  // error with its own message.
  EXPECT_EQ(scene.find("Coin"), nullptr);
}

TEST(SceneFile, AssetsAreDecodedWhileParsingAndSharedByTheScene) {
  TempDir dir;
  dir.write("hello.txt", "hi");
  dir.write("book/page.txt", "one");
  // Three uses of two files: hello.txt is named by words and again by pages. The list also shows
  // both spellings of an asset, an object with "file" and a plain string.
  const auto file = dir.write("signs.scene.json", R"({"name": "Signs", "objects": [
    {"name": "A", "components": [{"type": "Sign", "words": "hello.txt",
                                  "pages": [{"file": "book/page.txt"}, "hello.txt"]}]}]})");
  Game game(GameOptions{.asset_root = dir.path().string()});
  register_types(game);
  std::vector<float> progress;
  ParsedScene parsed =
      parse_scene(file, game.types(), game.assets(), [&](float p) { progress.push_back(p); });
  // Counted per file and not per use, so hello.txt is one asset here and one in the game's cache.
  EXPECT_EQ(parsed.assets.size(), 2u);
  EXPECT_EQ(game.assets().size(), 2u);
  // A release between parsing and activation must not drop what the scene is about to use.
  game.assets().release_unused();
  // No component exists yet, so it is the parsed scene that must keep both assets in use. Without
  // that the cache would drop to 0 here.
  EXPECT_EQ(game.assets().size(), 2u);
  ASSERT_FALSE(progress.empty());
  // Parsing reports from 0.1 up to 0.9 and not to 1, since a parsed scene still has to be brought
  // into the world.
  EXPECT_FLOAT_EQ(progress.front(), 0.1f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  // Equal neighbours pass this check; only a step backwards fails.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  instantiate(game, parsed);
  auto* sign = game.world().find("A")->get_component<Sign>();
  ASSERT_TRUE(sign->words);
  EXPECT_EQ(sign->words->text, "hi");
  ASSERT_EQ(sign->pages.size(), 2u);
  EXPECT_EQ(sign->pages[0]->text, "one");
  // Element 1 was loaded from hello.txt, the same file as words, so both must refer to the one
  // shared asset.
  EXPECT_EQ(sign->pages[1], sign->words);
}

// ---- build list and check -----------------------------------------------------------------

struct BuildCase {
  const char* label;
  const char* text;
  // Same form as in BrokenCase. A fault in one member gives "/scenes/0/path", while a missing
  // member gives the entry that lacks it, "/scenes/0".
  const char* pointer;
  const char* problem;
};

// With n entries the indices must be exactly 0 to n-1. Two entries allow 0..1, so index 2 is
// reported as outside. Two entries that both say 1 are in range and fail as a duplicate instead.
// For duplicates the later entry gets the pointer and the message names the earlier one. In the
// first row the text is 12 characters long, so the end of input is reported at column 13.
const BuildCase kBadBuilds[] = {
    {"bad JSON", R"({"scenes": [)", "line 1, column 13",
     "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"no scenes", R"({"scenes": []})", "/scenes",
     "the build has no scenes: index 0 is the one the game opens"},
    {"unknown key", R"({"scenes": [{"index": 0, "name": "A", "file": "a", "path": "b"}]})",
     "/scenes/0/path", "unknown key \"path\" (a scene entry has index, name, file)"},
    {"missing file", R"({"scenes": [{"index": 0, "name": "A"}]})", "/scenes/0",
     "a scene entry needs \"file\""},
    {"index as text", R"({"scenes": [{"index": "0", "name": "A", "file": "a"}]})",
     "/scenes/0/index", "expected an integer, got a string"},
    {"gap in the indices",
     R"({"scenes": [{"index": 0, "name": "A", "file": "a"}, {"index": 2, "name": "B", "file": "b"}]})",
     "/scenes/1/index", "index 2 is outside 0..1: indices run from 0 without gaps"},
    {"index used twice",
     R"({"scenes": [{"index": 1, "name": "A", "file": "a"}, {"index": 1, "name": "B", "file": "b"}]})",
     "/scenes/1/index", "index 1 is already used by /scenes/0"},
    {"name used twice",
     R"({"scenes": [{"index": 0, "name": "A", "file": "a"}, {"index": 1, "name": "A", "file": "b"}]})",
     "/scenes/1/name", "scene name 'A' is already used by /scenes/0"},
    {"index beyond a double", R"({"scenes": [{"index": 1e400, "name": "A", "file": "a"}]})",
     "/scenes/0/index",
     "the number 1e400 is out of range (numbers must be finite, at most about 1.8e308 in size)"},
    {"file outside the asset folder",
     R"({"scenes": [{"index": 0, "name": "A", "file": "../elsewhere/a.scene.json"}]})",
     "/scenes/0/file", "\"..\" leaves the asset folder; asset paths stay inside it"},
    {"absolute file", R"({"scenes": [{"index": 0, "name": "A", "file": "/dev/stdin"}]})",
     "/scenes/0/file",
     "absolute; asset paths are relative to the asset folder, e.g. \"art/coin.svg\""},
};

TEST(BuildListFile, EveryFaultNamesFilePointerAndProblem) {
  TempDir dir;
  for (const BuildCase& c : kBadBuilds) {
    // Each case overwrites the same file, so the text of the case before must be replaced
    // completely.
    const auto file = dir.write("build.json", c.text);
    try {
      BuildList::load(file);
      // Unlike FAIL this does not leave the function, so one case that loads by mistake does not
      // hide the results of the cases after it.
      ADD_FAILURE() << c.label << ": loaded without an error";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file, file.string()) << c.label;
      EXPECT_EQ(e.pointer, c.pointer) << c.label;
      EXPECT_EQ(e.problem, c.problem) << c.label;
    }
  }
}

TEST(BuildListFile, ScenesComeInIndexOrderAndAreFoundByNameAndIndex) {
  TempDir dir;
  const auto file = dir.write("build.json", R"({"scenes": [
    {"index": 1, "name": "Main_Menu", "file": "scenes/menu.scene.json"},
    {"index": 0, "name": "Startup", "file": "scenes/startup.scene.json"}]})");
  // Neither scene file exists in the temporary folder, yet the list loads. The build list checks
  // its own entries and does not open the scenes they name.
  BuildList build = BuildList::load(file);
  ASSERT_EQ(build.size(), 2u);
  // The file lists index 1 first; scenes() is ordered by index, so position and index agree.
  EXPECT_EQ(build.scenes()[0].name, "Startup");
  // The path stays as written in the file, relative and not joined with an asset folder.
  EXPECT_EQ(build.at(1)->file, "scenes/menu.scene.json");
  EXPECT_EQ(build.find("Main_Menu")->index, 1);
  // Names are compared with case, so a different spelling is a miss and returns null.
  EXPECT_EQ(build.find("main_menu"), nullptr);
  // Indices past either end return null. The argument is signed, so -1 has to be ruled out
  // explicitly and must not wrap to a huge position.
  EXPECT_EQ(build.at(2), nullptr);
  EXPECT_EQ(build.at(-1), nullptr);
}

TEST(Check, ReportsTheFirstBrokenSceneAndExitsWithTwo) {
  TempDir dir;
  dir.write("a.scene.json", R"({"name": "A", "objects": [{"name": "X"}]})");
  dir.write("b.scene.json",
            R"({"name": "B", "objects": [{"name": "Y", "components": [{"type": "Nope"}]}]})");
  // A valid scene on its own. It becomes a fault only when a build list gives it a name other than
  // Sea.
  dir.write("c.scene.json", R"({"name": "Sea"})");
  Game game(GameOptions{.asset_root = dir.path().string()});
  register_types(game);
  std::ostringstream err;
  BuildList good({{0, "A", "a.scene.json"}});
  EXPECT_EQ(check_build(good, game.types(), game.assets(), err), 0);
  EXPECT_EQ(err.str(), "");

  // Two of these three are wrong: b has an unknown component type, and c calls itself Sea. The
  // output below holds b's line alone, so the check stops at the first fault in index order.
  BuildList broken({{0, "A", "a.scene.json"}, {1, "B", "b.scene.json"}, {2, "C", "c.scene.json"}});
  EXPECT_EQ(check_build(broken, game.types(), game.assets(), err), 2);
  // The file is printed as the asset root joined with the path from the build list. The stream is
  // the one from the good run, which must have left it empty for this comparison to hold.
  EXPECT_EQ(err.str(), (dir.path() / "b.scene.json").string() +
                           ": /objects/0/components/0/type: unknown component type 'Nope'\n");

  // The scene's own name must be the one the build gives it.
  std::ostringstream err2;
  BuildList renamed({{0, "C", "c.scene.json"}});
  EXPECT_EQ(check_build(renamed, game.types(), game.assets(), err2), 2);
  // The scene file gets the blame, at its "/name", rather than the build list.
  EXPECT_EQ(err2.str(), (dir.path() / "c.scene.json").string() +
                            ": /name: the scene is named 'Sea' but the build list names it 'C'\n");
  // Scenes that pass are only parsed, not brought into the world.
  EXPECT_EQ(game.world().object_count(), 0u);
}

}  // namespace
}  // namespace scenetest
