// A drawn part that hangs outside its button (a card's name pill) is part of the button: a tap
// on it reaches what a tap on the button's middle reaches, the button or an overlay laid over
// it (a lock), and a release on it counts as a release on the button.
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::Vec2;

struct HangingPart : test::UiGame {
  // A 400 x 400 card at the screen's centre with a 380 x 120 pill below its frame.
  Button* card = nullptr;
  engine::Object* pill = nullptr;
  int card_clicks = 0;
  // Screen points (y down): the pill's middle, and a point beside both.
  static constexpr Vec2 kPill{640, 360 + 275};
  static constexpr Vec2 kCard{640, 360};
  static constexpr Vec2 kBeside{1100, 360 + 275};

  void SetUp() override {
    test::UiGame::SetUp();
    engine::Object& c = canvas();
    card = &button("Card", c, {0, 0}, {400, 400});
    card->add_listener([this] { ++card_clicks; });
    pill = &rect("Title", card->object(), {0, -275}, {380, 120});
    pill->add_component<engine::Image>();
    rect("Label", *pill, {0, 0}, {360, 90}).add_component<engine::Text>();
  }

  // A lock laid over the whole card, as the selection screen's coin locks are.
  Button& lock() {
    engine::Object& o = rect("Lock", card->object(), {0, 0}, {0, 0}, {0, 0});
    auto& r = *o.get_component<engine::RectTransform>();
    r.set_anchor_max({1, 1});
    o.add_component<engine::Image>();
    return o.add_component<Button>();
  }
};

TEST_F(HangingPart, ATapOnThePillClicksTheCard) {
  game.step();
  tap(kPill);
  EXPECT_EQ(card_clicks, 1);
}

TEST_F(HangingPart, PressOnTheCardReleaseOnThePillClicksAndBesideDoesNot) {
  game.step();
  down(kCard);
  up(kPill);
  EXPECT_EQ(card_clicks, 1);
  down(kPill);
  up(kBeside);
  EXPECT_EQ(card_clicks, 1) << "released away from card and pill";
}

TEST_F(HangingPart, ATapOnThePillOfALockedCardGoesToTheLock) {
  Button& l = lock();
  int lock_clicks = 0;
  l.add_listener([&] { ++lock_clicks; });
  card->set_enabled(false);  // what a coin lock does to the card it closes
  game.step();
  EXPECT_EQ(ui->hit_test(kPill), &l.object());
  tap(kPill);
  EXPECT_EQ(lock_clicks, 1);
  EXPECT_EQ(card_clicks, 0);
}

TEST_F(HangingPart, APillThatTakesNoPressesStaysOutOfIt) {
  pill->get_component<engine::Image>()->set_raycast_target(false);
  pill->children().front()->get_component<engine::Text>()->set_raycast_target(false);
  game.step();
  tap(kPill);
  EXPECT_EQ(card_clicks, 0);
}

TEST_F(HangingPart, APopupOverTheCardsMiddleLeavesThePillToTheCard) {
  // Only the card's middle is covered: the overlay is not the card's own, so the pill keeps
  // standing for the card rather than for whatever lies over it.
  engine::Object& popup = canvas("Popup", 5);
  rect("Panel", popup, {0, 0}, {200, 200}).add_component<engine::Image>();
  game.step();
  EXPECT_EQ(ui->hit_test(kPill), &card->object());
}

}  // namespace
