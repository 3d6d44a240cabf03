// Rect transforms on scaled canvases, vertical layout groups, scroll lists and hit testing.
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/Near.h"

namespace {

using engine::Object;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

using Ui = test::UiGame;

// The anchors and pivot are fractions, and position and size are canvas units, all with y up. The
// expected rectangle is in screen pixels with y down, given as left, top, width and height.
struct Placement {
  const char* name;
  Vec2 anchor_min, anchor_max, pivot, position, size;
  Rect screen;
};

class Anchors : public Ui, public ::testing::WithParamInterface<Placement> {};

// Reference 640 x 360 on the 1280 x 720 screen: every unit is two pixels.
TEST_P(Anchors, PlaceTheRectangleOnTheScreen) {
  Object& c = canvas();
  // Half the screen in both directions, so the scale is 2 whichever side the canvas matches.
  c.get_component<engine::Canvas>()->set_reference_resolution({640, 360});
  Object& o = game.world().create("R", &c);
  auto& r = o.add_component<RectTransform>();
  const Placement& p = GetParam();
  r.set_anchor_min(p.anchor_min);
  r.set_anchor_max(p.anchor_max);
  r.set_pivot(p.pivot);
  r.set_anchored_position(p.position);
  r.set_size_delta(p.size);
  EXPECT_TRUE(test::near(r.screen_rect(), p.screen));
}

// MovedUpRight: 10 units right and 20 up are 20 and 40 pixels, so (540, 310) becomes (560, 270).
// StretchedWithMargins: the delta is added to the parent's size, (640 - 20) x 2 = 1240 and (360 -
// 40) x 2 = 640. BottomBar: its bottom pivot sits 20 pixels above the screen's lower edge, at 700,
// and 60 pixels of height put its top at 640.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(
        Placement{
            "Centre", {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 50}, {540, 310, 200, 100}},
        Placement{"MovedUpRight",
                  {0.5, 0.5},
                  {0.5, 0.5},
                  {0.5, 0.5},
                  {10, 20},
                  {100, 50},
                  {560, 270, 200, 100}},
        Placement{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {8, -8}, {100, 50}, {16, 16, 200, 100}},
        Placement{
            "BottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 40}, {1200, 640, 80, 80}},
        Placement{"Stretched", {0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        Placement{"StretchedWithMargins",
                  {0, 0},
                  {1, 1},
                  {0.5, 0.5},
                  {0, 0},
                  {-20, -40},
                  {20, 40, 1240, 640}},
        Placement{"BottomBar", {0, 0}, {1, 0}, {0.5, 0}, {0, 10}, {0, 30}, {0, 640, 1280, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ui, MatchBlendsWidthAndHeightScaling) {
  Object& c = canvas();
  auto* canvas = c.get_component<engine::Canvas>();
  canvas->set_reference_resolution({1280, 360});  // width ratio 1, height ratio 2
  EXPECT_FLOAT_EQ(canvas->scale_factor({1280, 720}), 1);
  canvas->set_match_width_or_height(1);
  EXPECT_FLOAT_EQ(canvas->scale_factor({1280, 720}), 2);
  canvas->set_match_width_or_height(0.5f);
  // The blend is geometric: 1^0.5 x 2^0.5 = 1.414, where a plain average would give 1.5.
  EXPECT_NEAR(canvas->scale_factor({1280, 720}), std::sqrt(2.0f), 1e-5);
}

TEST_F(Ui, ChildrenNestAndScaleAboutThePivot) {
  Object& c = canvas();
  Object& panel = rect("Panel", c, {100, 0}, {400, 200});
  // The panel covers 540..940 x 260..460, so its top-right corner is (940, 260). A 100 x 50 child
  // centred there starts at (890, 235).
  Object& child = rect("Child", panel, {0, 0}, {100, 50}, {1, 1});  // centred on the top-right
  EXPECT_TRUE(test::near(child.get_component<RectTransform>()->screen_rect(), {890, 235, 100, 50}));
  panel.set_local_scale({0.5f, 0.5f, 1});
  // The panel shrinks about its centre (740, 360); the child's centre moves halfway there.
  EXPECT_TRUE(
      test::near(panel.get_component<RectTransform>()->screen_rect(), {640, 310, 200, 100}));
  // The corner is now at (840, 310) and the child is 50 x 25, which gives 840 - 25 = 815 and 310 -
  // 12.5 = 297.5.
  EXPECT_TRUE(
      test::near(child.get_component<RectTransform>()->screen_rect(), {815, 297.5f, 50, 25}));
  // A scale of zero must give an empty rectangle, not an invalid number.
  panel.set_local_scale({0, 0, 1});
  EXPECT_EQ(child.get_component<RectTransform>()->screen_rect().w, 0);
}

TEST_F(Ui, ObjectsWithoutARectFillTheirParent) {
  Object& c = canvas();
  Object& panel = rect("Panel", c, {0, 0}, {400, 200});
  // Has no RectTransform, so the leaf stretched inside it takes the panel's rectangle, 440..840 x
  // 260..460.
  Object& group = game.world().create("Group", &panel);
  Object& leaf = rect("Leaf", group, {0, 0}, {0, 0});
  leaf.get_component<RectTransform>()->set_anchor_min({0, 0});
  leaf.get_component<RectTransform>()->set_anchor_max({1, 1});
  EXPECT_TRUE(test::near(leaf.get_component<RectTransform>()->screen_rect(), {440, 260, 400, 200}));
}

TEST_F(Ui, VerticalLayoutStacksChildrenAndSizesItsContent) {
  Object& c = canvas();
  Object& list = rect("List", c, {0, 0}, {300, 10}, {0.5f, 1});
  auto* lr = list.get_component<RectTransform>();
  // With the pivot on the top edge the list grows downwards when the layout sets its height; the
  // 10 it was created with is replaced.
  lr->set_pivot({0.5f, 1});
  auto& group = list.add_component<engine::VerticalLayoutGroup>();
  group.set_spacing(10);
  // The order is left, right, top, bottom. Children are 300 - 5 - 15 = 280 wide and start at 490 +
  // 5 = 495.
  group.set_padding(5, 15, 20, 30);
  Object& a = rect("A", list, {0, 0}, {50, 40});
  Object& hidden = rect("Hidden", list, {0, 0}, {50, 500});
  hidden.set_active(false);
  // The far-off position is there to be overruled: the layout puts B at 20 + 40 + 10 = 70 from the
  // top.
  Object& b = rect("B", list, {999, 999}, {50, 60});
  // Content: 20 + 40 + 10 + 60 + 30 = 160 tall, from the top of the screen down.
  EXPECT_TRUE(test::near(lr->screen_rect(), {490, 0, 300, 160}));
  EXPECT_TRUE(test::near(a.get_component<RectTransform>()->screen_rect(), {495, 20, 280, 40}));
  EXPECT_TRUE(test::near(b.get_component<RectTransform>()->screen_rect(), {495, 70, 280, 60}));
  // While inactive the child took neither height nor spacing. Shown, it adds 500 + 10 to the 160.
  hidden.set_active(true);
  EXPECT_NEAR(lr->screen_rect().h, 670, 1e-3);
}

struct ScrollList {
  // These pointers own nothing: the objects belong to the game's world and last no longer than the
  // test's game.
  Object* view;
  engine::ScrollRect* scroll;
  RectTransform* content;
};

// Builds a 400 x 300 view over a column of rows, each 100 high, whose layout group sets the
// content's height. Needs the UI already installed in `t`.
ScrollList make_list(Ui& t, int rows) {
  Object& c = t.canvas();
  Object& view = t.rect("View", c, {0, 0}, {400, 300});  // screen 440..840 x 210..510
  view.add_component<engine::Image>();
  auto& scroll = view.add_component<engine::ScrollRect>();
  scroll.set_horizontal(false);
  Object& content = t.rect("Content", view, {0, 0}, {0, 0}, {0, 1});
  auto* cr = content.get_component<RectTransform>();
  // Together with the minimum of (0, 1) this stretches the content along the view's top edge. With
  // the pivot at the top too, an anchored y of 0 shows the first row, and larger values move the
  // content up.
  cr->set_anchor_max({1, 1});
  cr->set_pivot({0.5f, 1});
  content.add_component<engine::VerticalLayoutGroup>();
  for (int i = 0; i < rows; ++i) {
    auto& b = t.button("Row" + std::to_string(i), content, {0, 0}, {400, 100});
    b.object().get_component<engine::Image>()->set_color({0, 0, 0, 1});
  }
  // Tells the scroll rect which rectangle a drag moves.
  scroll.content = cr;
  return {&view, &scroll, cr};
}

TEST_F(Ui, DraggingAScrollListMovesItsContentWithinLimits) {
  ScrollList l = make_list(*this, 6);  // 600 tall in a 300 view: 300 units of travel
  // One unit is one pixel here, so dragging up from 480 to 330 moves the content by 150.
  down({640, 480});
  move({640, 380});
  move({640, 330});
  up({640, 330});
  EXPECT_NEAR(l.content->anchored_position().y, 150, 1e-3);
  // Far past the end stops at the last row; back past the start stops at the first.
  down({640, 480});
  // 150 + 480 = 630 would pass the end, so the position is held at 300. The drag back covers 469,
  // more than those 300, and is held at 0.
  move({640, 0});
  up({640, 0});
  EXPECT_NEAR(l.content->anchored_position().y, 300, 1e-3);
  down({640, 250});
  move({640, 719});
  up({640, 719});
  EXPECT_NEAR(l.content->anchored_position().y, 0, 1e-3);
}

TEST_F(Ui, DraggedRowsScrollInsteadOfClickingAndTappedOnesClick) {
  ScrollList l = make_list(*this, 6);
  int clicks = 0;
  l.view->find_child("Content/Row1")->get_component<engine::Button>()->add_listener([&] {
    ++clicks;
  });
  // Row1 is at 310..410 on the screen.
  down({640, 350});
  move({640, 330});
  move({640, 300});
  // The content has followed the pointer by 50, so the release is still over Row1. It is the drag
  // that cancels the click, not the place of release.
  up({640, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(l.content->anchored_position().y, 50, 1e-3);
  tap({640, 300});  // Row1 now spans 260..360
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, DisabledScrollListIgnoresDrags) {
  ScrollList l = make_list(*this, 6);
  // The rows are still there to be pressed, but a drag of 180 must leave the content exactly where
  // it was.
  l.scroll->set_enabled(false);
  down({640, 480});
  move({640, 300});
  up({640, 300});
  EXPECT_EQ(l.content->anchored_position().y, 0);
}

TEST_F(Ui, ScrollListClipsRowsOutsideItsViewForDrawingAndHits) {
  ScrollList l = make_list(*this, 6);
  // White behind the black rows, so a 0 read inside the view comes from a row and not from the
  // background.
  l.view->get_component<engine::Image>()->set_color({1, 1, 1, 1});
  // Row3 lies at 510..610 on the screen, below the view.
  EXPECT_EQ(ui->hit_test({640, 550}), nullptr);
  EXPECT_EQ(ui->hit_test({640, 450}), l.view->find_child("Content/Row2"));
  auto frame = render->capture();
  EXPECT_EQ(frame->pixel(640, 450)[0], 0);  // a black row
  EXPECT_EQ(frame->pixel(640, 550)[0], 0);  // the camera-less black screen
  EXPECT_EQ(frame->pixel(445, 205)[0], 0);  // above the view
}

TEST_F(Ui, HitTestPrefersLaterSiblingsAndHigherCanvases) {
  Object& low = canvas("Low", 0);
  Object& high = canvas("High", 5);
  Object& under = rect("Under", high, {0, 0}, {200, 200});
  under.add_component<engine::Image>();
  Object& over = rect("Over", high, {50, 0}, {200, 200});
  over.add_component<engine::Image>();
  // Created last, yet it must lose to the other canvas, because sorting order counts before
  // hierarchy order.
  Object& other = rect("Other", low, {0, 0}, {600, 600});  // later in the hierarchy, lower canvas
  other.add_component<engine::Image>();
  // Over covers x 590..790 and Under 540..740, so both hold x = 700 and the later sibling wins. At
  // 580 there is only Under above Other, and at 400 only Other.
  EXPECT_EQ(ui->hit_test({700, 360}), &over);
  EXPECT_EQ(ui->hit_test({580, 360}), &under);
  EXPECT_EQ(ui->hit_test({400, 360}), &other);
  // An image that is no raycast target is passed by, and the hit falls to the next one beneath.
  over.get_component<engine::Image>()->set_raycast_target(false);
  EXPECT_EQ(ui->hit_test({700, 360}), &under);
  EXPECT_EQ(ui->hit_test({1000, 700}), nullptr);
}

TEST_F(Ui, PressesOnAButtonsLabelOrIconReachTheButton) {
  Object& c = canvas();
  auto& b = button("Play", c, {0, 0});
  Object& label = rect("Label", b.object(), {0, 0}, {100, 40});
  label.add_component<engine::Text>().set_text("Play");  // not a target: the press goes through
  Object& icon = rect("Icon", b.object(), {50, 0}, {30, 30});
  icon.add_component<engine::Image>();  // a target, but only draws: the button takes the press
  EXPECT_EQ(ui->hit_test({640, 360}), &b.object());
  EXPECT_EQ(ui->hit_test({690, 360}), &b.object());
  // Even as a target of its own the label has no button on it, so the hit still goes to the button
  // above it in the hierarchy.
  label.get_component<engine::Text>()->set_raycast_target(true);
  EXPECT_EQ(ui->hit_test({640, 360}), &b.object());
}

TEST_F(Ui, AnOverlayBlocksTheButtonUnderIt) {
  Object& c = canvas();
  auto& b = button("Door", c, {0, 0});
  int clicks = 0;
  b.add_listener([&] { ++clicks; });
  Object& lock = rect("Lock", b.object(), {0, 0}, {200, 80});
  lock.add_component<engine::Image>();
  // This is what sets the lock apart from an icon: with a button of its own it keeps the press
  // instead of handing it to its parent.
  lock.add_component<engine::Button>();
  tap({640, 360});
  EXPECT_EQ(clicks, 0);
  // An inactive overlay takes no hits, so the same tap now reaches the door.
  lock.set_active(false);
  tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, LocatorGivesRectCentresAndWorldPositions) {
  Object& c = canvas();
  Object& r = rect("R", c, {100, -50}, {10, 10});
  auto at = input->locate(r);
  ASSERT_TRUE(at);
  // 640 + 100 and 360 + 50: a position of -50 is below the centre, and screen y grows downwards.
  EXPECT_EQ(*at, (Vec2{740, 410}));
  Object& world = game.world().create("Thing");
  world.set_position({1, 1, 0});
  // A world position can only be placed on the screen through a camera, so the result is empty
  // until one exists. The UI object above needed none.
  EXPECT_FALSE(input->locate(world));  // no camera
  Object& cam = game.world().create("Main Camera");
  cam.add_component<engine::Camera>();
  at = input->locate(world);
  ASSERT_TRUE(at);
  // At the camera's defaults one world unit is 72 pixels on this 720 pixel high screen. One unit
  // up lowers the screen y by the same 72.
  EXPECT_FLOAT_EQ(at->x, 640 + 72);
  EXPECT_FLOAT_EQ(at->y, 360 - 72);
}

}  // namespace
