// The screenshot service over small fixture scenes: the capture is the drawn frame (with the
// object to hide hidden and the one to show shown, for two frames only), saved under
// "Robot Workshop" of the pictures directory (config/test.json keeps that in the data directory)
// with the date-built name, the screen flashes and a toast says where, and each share offers its
// own new picture alone.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/ui/ScreenFlash.h"
#include "engine/ui/Toasts.h"
#include "services/share/GeneralScript.h"
#include "tests/games/colouring/ColouringGame.h"

namespace {

namespace fs = std::filesystem;
using colouringtest::ColouringGame;
using colouringtest::fixture;

// std::tm counts years from 1900 and months from 0, so at(2024, 3, 5, 9, 7, 4) stores tm_year 124
// and tm_mon 2. The weekday and day of the year stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Reads the picture back from disk, so the pixel checks judge the stored file and not the frame in
// memory.
std::shared_ptr<engine::Texture> read_png(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The streambuf iterators copy raw bytes, where istream_iterator would skip whitespace values
  // and corrupt the data. The empty braces make the end iterator.
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return engine::decode_image(bytes, file.string());
}

// Each test gets its own game with the capture scene loaded and a fixed clock, so the first
// capture is named TempImages202435_974.png unless the test moves clock_time.
class Share : public ::testing::Test {
 protected:
  Share() {
    g.load(fixture("capture.scene.json"));
    g.step();
    // The lambda reads clock_time when it is called, so a test changes the date of the next
    // capture just by assigning the member. The scene is loaded first because service() looks up
    // the scene's own instance.
    service().set_clock([this] { return clock_time; });
  }
  GeneralScript& service() { return GeneralScript::service(); }
  // A copy of the shares recorded so far, oldest first. It does not follow later captures, so
  // tests take it after stepping.
  nlohmann::ordered_json shares() { return g.state()["shares"]; }
  // Only builds the path and creates nothing, which lets a test put something else in its place
  // first.
  fs::path folder() { return g.data_dir() / "Pictures" / "Robot Workshop"; }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto& t : g.game().subsystem<engine::Toasts>()->shown()) out.push_back(t.text);
    return out;
  }

  ColouringGame g;
  std::tm clock_time = at(2024, 3, 5, 9, 7, 4);
};

TEST(GeneralScriptName, PlainDecimalNumbersWithoutSeparatorsOrLeadingZeros) {
  struct Case {
    std::tm time;
    const char* name;
  };
  // Year, month and day are joined, then an underscore, then hour, minute and second, none of them
  // padded. 5 March 2024 09:07:04 gives 2024, 3, 5 and 9, 7, 4, so "202435_974"; midnight gives
  // three single zeros.
  const Case cases[] = {
      {at(2024, 3, 5, 9, 7, 4), "202435_974"},
      {at(2024, 12, 31, 23, 59, 59), "20241231_235959"},
      {at(2025, 1, 1, 0, 0, 0), "202511_000"},
      // Different moments, one name: the digits run together.
      {at(2024, 1, 12, 11, 5, 9), "2024112_1159"},
      {at(2024, 11, 2, 1, 15, 9), "2024112_1159"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralScript::file_name_by_date(c.time), c.name);
}

TEST_F(Share, TheCaptureIsTheDrawnFrameSavedAsAnOpaquePngAndShared) {
  service().TakeScreenShot(nullptr, nullptr);
  // A capture takes two frames, and the file and the share exist only after the second.
  g.step(2);
  const auto recorded = shares();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["text"], "Look at the robot I painted!");
  ASSERT_EQ(recorded[0]["files"].size(), 1u);
  const fs::path file = recorded[0]["files"][0].get<std::string>();
  EXPECT_EQ(file, folder() / "TempImages202435_974.png");
  EXPECT_EQ(service().imageFinalPath, file.string());
  auto picture = read_png(file);
  // The size is asserted before any pixel is read, because the coordinates below are only valid in
  // a picture of 1280 by 720.
  ASSERT_EQ(picture->width(), 1280);
  ASSERT_EQ(picture->height(), 720);
  // The red toolbar in the middle, the camera's background in the corner, nothing see-through.
  const auto middle = picture->pixel(640, 360);
  EXPECT_GT(middle[0], 200);
  EXPECT_LT(middle[1], 50);
  const auto corner = picture->pixel(2, 2);
  EXPECT_EQ(corner[0], 0x10);
  EXPECT_EQ(corner[1], 0x20);
  EXPECT_EQ(corner[2], 0x30);
  // Samples 20 rows of 32 pixels, 640 in all. The last one is (1271, 703), still inside the
  // picture.
  for (int y = 0; y < 720; y += 37)
    for (int x = 0; x < 1280; x += 41) ASSERT_EQ(picture->pixel(x, y)[3], 255) << x << "," << y;
  // An opaque picture is stored without an alpha channel: 24-bit RGB (IHDR colour type 2).
  std::ifstream in(file, std::ios::binary);
  // The PNG signature takes bytes 0 to 7, the chunk length and type 8 to 15, width and height 16
  // to 23 and the bit depth 24. The colour type is therefore byte 25, and 26 bytes are enough.
  std::vector<char> head(26);
  in.read(head.data(), 26);
  EXPECT_EQ(head[25], 2);
}

TEST_F(Share, TheChildSeesAFlashAndTheParentReadsWhereThePictureWent) {
  auto& flash = *g.game().subsystem<engine::ScreenFlash>();
  service().TakeScreenShot(nullptr, nullptr);
  g.step();
  // A flash started this early would be drawn into the picture itself.
  EXPECT_TRUE(flash.flashes().empty()) << "no flash in the captured frames";
  g.step();
  ASSERT_EQ(flash.flashes().size(), 1u);
  EXPECT_GT(flash.alpha(), 0.5f);
  // The toast names the folder, not the file, and comes in the same frame as the flash.
  EXPECT_EQ(toasts(), std::vector<std::string>{"Picture saved in " + folder().string()});
  g.advance(engine::ScreenFlash::kSeconds);
  EXPECT_EQ(flash.alpha(), 0) << "the flash is gone after half a second";
}

TEST_F(Share, TwoSharesInOneVisitOfferOnlyTheirOwnPicture) {
  service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  // Only the seconds differ, 30 instead of 4, so the second name ends in 9730 and does not
  // overwrite the first.
  clock_time = at(2024, 3, 5, 9, 7, 30);
  service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  const auto recorded = shares();
  ASSERT_EQ(recorded.size(), 2u);
  ASSERT_EQ(recorded[1]["files"].size(), 1u) << "the first picture must not go out again";
  EXPECT_EQ(recorded[1]["files"][0], (folder() / "TempImages202435_9730.png").string());
  EXPECT_EQ(recorded[1]["text"], "Look at the robot I painted!");
  // Both pictures stay on disk: nothing deletes them.
  EXPECT_TRUE(fs::exists(folder() / "TempImages202435_974.png"));
  EXPECT_TRUE(fs::exists(folder() / "TempImages202435_9730.png"));
}

// The name repeats (12 January 11:05:09 and 2 November 01:15:09; any two shares in one second):
// the later picture gets a suffix and the earlier one, and a stranger's file, stay as they were.
TEST_F(Share, ACaptureWithATakenNameKeepsTheEarlierFileAndGetsASuffix) {
  fs::create_directories(folder());
  std::ofstream(folder() / "TempImages2024112_1159-3.png") << "not ours";
  clock_time = at(2024, 1, 12, 11, 5, 9);
  service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  g.find("/Toolbar")->set_active(false);
  clock_time = at(2024, 11, 2, 1, 15, 9);
  service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  service().TakeScreenShot(nullptr, nullptr);  // the same second again
  g.step(2);
  const auto recorded = shares();
  ASSERT_EQ(recorded.size(), 3u);
  const fs::path first = folder() / "TempImages2024112_1159.png";
  EXPECT_EQ(recorded[0]["files"][0], first.string());
  EXPECT_EQ(recorded[1]["files"][0], (folder() / "TempImages2024112_1159-2.png").string());
  EXPECT_EQ(recorded[2]["files"][0], (folder() / "TempImages2024112_1159-4.png").string());
  // The first capture (toolbar red) is still the first file; the later ones show the background.
  EXPECT_GT(read_png(first)->pixel(640, 360)[0], 200);
  EXPECT_EQ(read_png(recorded[1]["files"][0].get<std::string>())->pixel(640, 360)[0], 0x10);
  std::ifstream stranger(folder() / "TempImages2024112_1159-3.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stranger), {}), "not ours");
}

TEST_F(Share, TheObjectToHideIsHiddenForTwoFramesAndBackBeforeTheSheetOpens) {
  engine::Object* toolbar = g.find("/Toolbar");
  engine::Object* watermark = g.find("/Watermark");
  service().TakeScreenShot(toolbar, watermark);
  // Hiding and showing take effect inside the call itself, before any frame is stepped, so the
  // first frame is already drawn with the swap.
  EXPECT_FALSE(toolbar->active_self());
  EXPECT_TRUE(watermark->active_self());
  g.step();
  EXPECT_FALSE(toolbar->active_self()) << "still hidden during the second frame";
  EXPECT_TRUE(shares().empty());
  g.step();
  EXPECT_TRUE(toolbar->active_self());
  // The watermark goes back to inactive as the toolbar comes back. Both are restored by the end of
  // the second frame, when the share is recorded.
  EXPECT_FALSE(watermark->active_self());
  const auto recorded = shares();
  ASSERT_EQ(recorded.size(), 1u);
  // The picture shows the watermark (green), not the toolbar (red).
  const auto middle = read_png(recorded[0]["files"][0].get<std::string>())->pixel(640, 360);
  EXPECT_LT(middle[0], 50);
  EXPECT_GT(middle[1], 200);
}

TEST_F(Share, AnObjectGoneDuringTheCaptureIsSkipped) {
  engine::Object* toolbar = g.find("/Toolbar");
  service().TakeScreenShot(toolbar, nullptr);
  // The toolbar is destroyed after the service has hidden it and before the capture ends, so it is
  // gone when the service would show it again.
  g.game().world().destroy(*toolbar);
  g.step(2);
  EXPECT_EQ(shares().size(), 1u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

TEST_F(Share, APictureThatCannotBeSavedIsNotShared) {
  // A file where the folder should be: the folder cannot be made.
  fs::create_directories(folder().parent_path());
  // The temporary stream creates the file and closes it at the end of the statement. It cannot
  // make directories, so the parent has to exist by now.
  std::ofstream(folder()) << "in the way";
  service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  EXPECT_TRUE(shares().empty());
  // A failed save leaves no path behind, and the user gets a toast but no flash.
  EXPECT_TRUE(service().imageFinalPath.empty());
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_NE(g.errors[0].find(folder().string()), std::string::npos) << g.errors[0];
  EXPECT_EQ(toasts(), std::vector<std::string>{"The picture could not be saved"});
  EXPECT_TRUE(g.game().subsystem<engine::ScreenFlash>()->flashes().empty());
}

TEST_F(Share, ShareImageBeforeAnyCaptureOffersNothing) {
  service().ShareImage();
  EXPECT_TRUE(shares().empty());
  EXPECT_TRUE(g.log_contains("nothing to share"));
}

TEST_F(Share, TheFirstServiceOfTheSceneStaysTheInstanceUntilItGoes) {
  EXPECT_EQ(GeneralScript::_instance, g.find("/GeneralScript")->get_component<GeneralScript>());
  // Loading a scene without the service must reset the static pointer to null; otherwise it would
  // still point at a component of the previous scene.
  g.load(fixture("no_service.scene.json"));
  g.step();
  EXPECT_EQ(GeneralScript::_instance, nullptr);
}

TEST_F(Share, TheShareButtonCapturesTheScreenAsItIs) {
  // The operation is looked up by name through reflection and called with no arguments, so the
  // test needs no header of the button's class.
  const engine::OpInfo* op = g.find("/ShareButton")
                                 ->get_component("ShareScreenScript_Zel")
                                 ->type()
                                 .find_op("ShareScreenShot");
  ASSERT_NE(op, nullptr);
  op->call(*g.find("/ShareButton")->get_component("ShareScreenScript_Zel"), {});
  g.step(2);
  EXPECT_EQ(shares().size(), 1u);
  EXPECT_TRUE(g.find("/Toolbar")->active_self());
}

TEST_F(Share, TheErrorReportHookKeepsTheReportInTheLog) {
  // Counted beforehand because loading the scene may have logged lines already. The report must
  // add exactly one, with the message first and the place after "at".
  const std::size_t lines = g.game().log().lines().size();
  service().SendExceptionEmail("boom", "AssignAdIds_Zel : Awake()");
  ASSERT_EQ(g.game().log().lines().size(), lines + 1);
  EXPECT_EQ(g.game().log().lines().back(), "Exception: boom at AssignAdIds_Zel : Awake()");
  EXPECT_TRUE(service().isExceptionHandlingSetup);
}

// Does not use the Share fixture, whose constructor needs a service in the scene.
TEST(ShareWithoutService, TheShareButtonFailsLoudlyAndSharesNothing) {
  ColouringGame g;
  g.load(fixture("no_service.scene.json"));
  g.step();
  engine::Component& button = *g.find("/ShareButton")->get_component("ShareScreenScript_Zel");
  // The guard turns the failure of the call into a logged error, which the test then finds in
  // g.errors with the missing service's name.
  g.game().guard(&button, "ShareScreenShot",
                 [&] { button.type().find_op("ShareScreenShot")->call(button, {}); });
  // Two frames are as long as a capture takes, so a share started by mistake would show up here.
  g.step(2);
  EXPECT_TRUE(g.state()["shares"].empty());
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_NE(g.errors[0].find("GeneralScript"), std::string::npos);
}

}  // namespace

namespace {

// The shared picture is the child's robot: the game's interface (a coin plate here) and the
// ad surfaces (a banner) are drawn over the scene, and are not in the picture, while the screen
// the player sees keeps them.
TEST(ShareScene, ThePictureHoldsTheSceneWithoutInterfaceOrAdsAndTheScreenKeepsThem) {
  ColouringGame g;
  g.load(fixture("capture_interface.scene.json"));
  g.step();
  auto* ads = engine::AdNetworks::of(g.game());
  ASSERT_NE(ads, nullptr);
  const int banner = ads->create_banner("admob", "banner-unit", engine::BannerPlacement{});
  ads->set_banner_visible(banner, true);
  g.step();
  GeneralScript::service().TakeScreenShot(nullptr, nullptr);
  g.step(2);
  const auto shared = g.state()["shares"];
  ASSERT_EQ(shared.size(), 1u);
  const auto picture = read_png(shared[0]["files"][0].get<std::string>());
  const auto screen = g.game().require<engine::RenderSystem>().capture();
  struct Spot {
    const char* what;
    int x, y;
    bool interface;
  };
  for (const Spot& s : {Spot{"coin plate", 140, 110, true}, Spot{"banner", 640, 700, true},
                        Spot{"robot", 640, 360, false}}) {
    SCOPED_TRACE(s.what);
    const auto in_picture = picture->pixel(s.x, s.y);
    const auto on_screen = screen->pixel(s.x, s.y);
    if (s.interface) {
      EXPECT_EQ(in_picture[0], 0x10);  // the camera's background
      EXPECT_EQ(in_picture[1], 0x20);
      EXPECT_EQ(in_picture[2], 0x30);
      EXPECT_FALSE(on_screen[0] == 0x10 && on_screen[1] == 0x20 && on_screen[2] == 0x30)
          << "the player still sees it";
    } else {
      EXPECT_GT(in_picture[0], 200);
      EXPECT_GT(on_screen[0], 200);
    }
  }
}

}  // namespace
