/*
 * Checks that a share sheet keeps each accepted request, in call order and with its text, subject
 * and files unchanged, and refuses an empty one with a log line. The fixture gives each test a
 * fresh log and sheet, so the counts start from zero.
 */
#include <gtest/gtest.h>

#include "engine/platform/ShareSheet.h"

namespace {

class ShareSheetTest : public ::testing::Test {
 protected:
  ShareSheetTest() { log.set_stderr(false); }
  engine::Log log;
  // Members are built in declaration order, so the log has to stand above the sheet that is
  // constructed from it.
  engine::ShareSheet sheet{log};
};

TEST_F(ShareSheetTest, EachShareIsRecordedAsAskedInOrder) {
  EXPECT_TRUE(sheet.open({.text = "Look at my robot!", .files = {"/d/Fernhollow/a.png"}}));
  EXPECT_TRUE(sheet.open({.text = "Again", .subject = "Robot", .files = {"/d/b.png", "/d/c.png"}}));
  ASSERT_EQ(sheet.shares().size(), 2u);
  EXPECT_EQ(sheet.shares()[0].text, "Look at my robot!");
  EXPECT_EQ(sheet.shares()[0].files, std::vector<std::string>{"/d/Fernhollow/a.png"});
  EXPECT_EQ(sheet.shares()[1].subject, "Robot");
  EXPECT_EQ(sheet.shares()[1].files.size(), 2u);
}

TEST_F(ShareSheetTest, AFileWithoutTextIsStillShared) {
  EXPECT_TRUE(sheet.open({.files = {"/d/a.png"}}));
  EXPECT_EQ(sheet.shares().size(), 1u);
}

TEST_F(ShareSheetTest, ARequestWithNothingInItOpensNothingAndSaysSo) {
  EXPECT_FALSE(sheet.open({}));
  EXPECT_TRUE(sheet.shares().empty());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("nothing to share"), std::string::npos);
}

}  // namespace
