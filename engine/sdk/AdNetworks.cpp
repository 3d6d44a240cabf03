/*
 * Runs the simulated ad networks: it decides load outcomes, queues events, draws banners and the
 * full-screen overlay, and logs what happened. Nothing calls back into the game directly; post()
 * queues each event and end_of_frame() runs those that are due. late_update() advances the overlay
 * by unlocking the close button and granting the reward. A non-null showing_ means an ad is in
 * front, and the banner functions consult it so that banners stay down until finish_full_screen()
 * restores them along with volume and time scale.
 */
#include "engine/sdk/AdNetworks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Game.h"
#include "engine/sdk/AdMob.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/IronSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Over every scene canvas; toasts still draw above (they are not a canvas).
constexpr int kOverlayOrder = 32000;
// Below kOverlayOrder, so a full-screen ad draws over banners.
constexpr int kBannerOrder = 31000;
constexpr Color kBackdrop{0.08f, 0.09f, 0.16f, 1};
constexpr Color kBannerColor{0.97f, 0.93f, 0.55f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.15f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCloseColor{0.85f, 0.2f, 0.25f, 1};

const char* network_title(const std::string& network) {
  return network == "admob" ? "AdMob" : network == "ironsource" ? "ironSource" : "ad network";
}

RectTransform& rect(Object& o, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto& r = o.add_component<RectTransform>();
  r.set_anchor_min(amin);
  r.set_anchor_max(amax);
  r.set_pivot(pivot);
  r.set_anchored_position(pos);
  r.set_size_delta(size);
  return r;
}

Text& text(Object& o, std::string s, int size, Color color, bool bold = false) {
  auto& t = o.add_component<Text>();
  t.set_text(std::move(s));
  t.set_font_size(size);
  t.set_color(color);
  t.set_bold(bold);
  // Labels let touches through, so the "X" does not block the close button it lies on.
  t.set_raycast_target(false);
  return t;
}

Object& canvas_root(Game& game, const std::string& name, int order) {
  Object& root = game.world().create(name);
  // Ads belong to the app and not to a scene, so their canvases must outlast a scene load.
  root.mark_survives();
  auto& c = root.add_component<Canvas>();
  c.set_reference_resolution({1280, 720});
  c.set_match_width_or_height(0.5f);
  c.set_sorting_order(order);
  return root;
}

}  // namespace

// Everything needed to run one full-screen ad and undo its effects. The objects are held as Ref
// and tested before use, since the world owns them and may have removed them.
struct AdNetworks::Showing {
  FullScreenAd ad;
  double shown_at = 0;
  bool rewarded = false;
  bool closable = false;
  float volume_before = 1;
  float time_scale_before = 1;
  // Banners that were up: a screen shows one ad placement at a time.
  std::vector<int> banners_hidden;
  Ref<Object> root;
  Ref<Object> close;
  Ref<Text> countdown;
};

AdNetworks::AdNetworks(Game& game, AdProfile profile)
    : game_(game),
      profile_(std::move(profile)),
      admob_(std::make_unique<AdMob>(*this)),
      ironsource_(std::make_unique<IronSource>(*this)) {}

// Defined here because destroying showing_ needs the complete Showing type, which the header does
// not have.
AdNetworks::~AdNetworks() = default;

AdNetworks* AdNetworks::of(Game& game) {
  return game.subsystem<AdNetworks>();
}

AdNetworks::LoadOutcome AdNetworks::decide_load(const std::string& network, const std::string& unit,
                                                AdFormat format) {
  const FillRule& rule = profile_.rule(network, unit, format);
  // The post-increment yields the number of earlier loads of this network, unit and format. With
  // kind After and fail_first 2, the loads seeing 0 and 1 fail and the one seeing 2 fills.
  const int n = loads_[network + "|" + unit + "|" + ad_format_name(format)]++;
  LoadOutcome out;
  out.rule = &rule;
  out.delay = rule.load_seconds;
  out.filled = rule.kind == FillRule::Kind::Always ||
               (rule.kind == FillRule::Kind::After && n >= rule.fail_first);
  if (!out.filled) {
    out.error_code = rule.error_code;
    out.error_message = rule.error_message;
  }
  return out;
}

void AdNetworks::post(double delay, std::function<void()> event) {
  // Due times use real time, because an open ad sets the time scale to 0 and its events must still
  // arrive. A negative delay counts as 0, and next_order_ separates events due at the same moment.
  pending_.push_back(
      {game_.clock().real_time() + std::max(0.0, delay), next_order_++, std::move(event)});
}

void AdNetworks::record(nlohmann::json entry) {
  entry["at"] = game_.clock().real_time();
  records_.push_back(std::move(entry));
}

void AdNetworks::end_of_frame() {
  // Events that an event posts for "now" run in the same pass, as a network's callbacks that
  // follow one another would; each pass takes the due events in the order they were posted.
  const double now = game_.clock().real_time() + 1e-9;
  // The limit ends a chain of events that keep posting for "now"; what remains waits for the next
  // frame.
  for (int pass = 0; pass < 64; ++pass) {
    std::vector<Pending> due;
    // Moves the due events to the tail, then out of the list before any runs, because an event may
    // call post() and change pending_.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    if (split == pending_.end()) return;
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // Due time decides and posting order breaks ties: an event due at 0.8 runs before one due at
    // 1.0 even if it was posted later.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) game_.guard(nullptr, "ad network event", [&] { p.event(); });
  }
}

// ---- full-screen ads ---------------------------------------------------------------------------

bool AdNetworks::show_full_screen(FullScreenAd ad) {
  // One ad at a time. The caller learns of the refusal from the result, and on_closed is not
  // called.
  if (showing_) return false;
  showing_ = std::make_unique<Showing>();
  Showing& s = *showing_;
  s.ad = std::move(ad);
  // Bounds the wait for the close button, so no profile value can leave the player stuck under the
  // ad.
  s.ad.close_seconds = std::clamp(s.ad.close_seconds, 0.0, AdProfile::kMaxCloseSeconds);
  s.shown_at = game_.clock().real_time();
  if (Audio* audio = game_.subsystem<Audio>()) {
    // The game is silent under the ad; the player's own volume comes back when it closes.
    s.volume_before = audio->listener_volume();
    audio->set_listener_volume(0);
  }
  // A full-screen ad covers the app as the phone's own ad screen would, and the game stands still
  // under it: a runner must not lose its lives while the child watches an ad.
  s.time_scale_before = game_.clock().time_scale();
  game_.clock().set_time_scale(0);
  // Notes just the banners that were up, so one the game had hidden stays hidden after the ad.
  for (auto& [id, b] : banners_)
    if (Object* v = b.view.get(); v && v->active_self()) {
      v->set_active(false);
      s.banners_hidden.push_back(id);
    }
  build_overlay(s);
  record({{"network", s.ad.network},
          {"overlay", "shown"},
          {"format", ad_format_name(s.ad.format)},
          {"unit", s.ad.unit},
          {"closeAfter", s.ad.close_seconds},
          {"watchSeconds", s.ad.watch_seconds},
          {"volumeBefore", s.volume_before}});
  return true;
}

void AdNetworks::build_overlay(Showing& s) {
  Object& root = canvas_root(game_, kOverlayName, kOverlayOrder);
  root.add_component<AdOverlay>();
  s.root = Ref<Object>(&root, "ad overlay");
  Object& back = game_.world().create("Backdrop", &root);
  rect(back, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  back.add_component<Image>().set_color(kBackdrop);  // takes every touch under the ad

  Object& badge = game_.world().create("Badge", &root);
  rect(badge, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {900, 90});
  text(badge, "TEST AD", 64, {1, 0.85f, 0.3f, 1}, true);

  const bool rewarded = s.ad.format == AdFormat::Rewarded;
  Object& label = game_.world().create("Label", &root);
  rect(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1100, 200});
  text(label,
       std::string(network_title(s.ad.network)) + " " +
           (rewarded ? "rewarded video" : "interstitial") + "\nunit " + s.ad.unit,
       40, kWhite);

  Object& count = game_.world().create("Countdown", &root);
  rect(count, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {900, 80});
  s.countdown = Ref<Text>(&text(count, "", 40, {0.7f, 0.9f, 1, 1}, true), "countdown");

  Object& close = game_.world().create(kCloseName, &root);
  rect(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {110, 110});
  close.add_component<Image>().set_color(kCloseColor);
  // Both the button and AdOverlay::Close go through close_full_screen(), which checks again that
  // closing is allowed.
  close.add_component<Button>().add_listener([this] { close_full_screen(); });
  Object& x = game_.world().create("X", &close);
  rect(x, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  text(x, "X", 60, kWhite, true);
  // Kept out of sight until late_update() finds that close_seconds have passed.
  close.set_active(false);
  s.close = Ref<Object>(&close, "close button");
}

void AdNetworks::late_update() {
  if (!showing_) return;
  Showing& s = *showing_;
  const double elapsed = game_.clock().real_time() - s.shown_at;
  // Closing and earning the reward are timed separately. With close_seconds 5 and watch_seconds
  // 15, a player who closes after 8 seconds gets no reward. The 1e-9 keeps rounding from delaying
  // a step by a frame.
  if (!s.closable && elapsed + 1e-9 >= s.ad.close_seconds) {
    s.closable = true;
    if (Object* c = s.close.get()) c->set_active(true);
  }
  if (s.ad.format == AdFormat::Rewarded && !s.rewarded && elapsed + 1e-9 >= s.ad.watch_seconds) {
    // Set once, so the reward cannot be posted again on later frames.
    s.rewarded = true;
    record({{"network", s.ad.network}, {"overlay", "rewardEarned"}, {"unit", s.ad.unit}});
    if (s.ad.on_reward) post(0, s.ad.on_reward);
  }
  if (Text* t = s.countdown.get()) {
    // Rounds up, so the text reaches 0 when the time is over and not a second early: at 1.2 of 5
    // seconds, 3.8 remain and 4 is shown. The small subtraction stops 3.0000000001 from showing as
    // 4.
    const auto seconds_to = [&](double at) {
      return std::to_string(std::max(static_cast<int>(std::ceil(at - elapsed - 1e-9)), 0));
    };
    if (s.ad.format == AdFormat::Rewarded)
      t->set_text(s.rewarded ? "Reward earned - close the ad"
                             : "Reward in " + seconds_to(s.ad.watch_seconds) + " s");
    else
      t->set_text(s.closable ? "" : "Close in " + seconds_to(s.ad.close_seconds) + " s");
  }
}

bool AdNetworks::close_button_visible() const {
  return showing_ && showing_->closable;
}

bool AdNetworks::close_full_screen() {
  if (!close_button_visible()) return false;
  finish_full_screen();
  return true;
}

void AdNetworks::finish_full_screen() {
  // Taken out first, so the rest of this function and whatever it triggers see no ad in front, and
  // a second close returns false.
  std::unique_ptr<Showing> s = std::move(showing_);
  if (Object* root = s->root.get()) game_.world().destroy(*root);
  // A banner destroyed under the ad may still have its id in this list; the lookup skips it.
  for (int id : s->banners_hidden)
    if (auto it = banners_.find(id); it != banners_.end())
      if (Object* v = it->second.view.get()) v->set_active(true);
  // Only a scale nobody changed meanwhile is put back (a paused runner stays paused).
  if (game_.clock().time_scale() == 0) game_.clock().set_time_scale(s->time_scale_before);
  // Without an Audio subsystem the record repeats the volume noted at the start.
  float after = s->volume_before;
  if (Audio* audio = game_.subsystem<Audio>()) {
    // Someone who changed the volume while the ad showed made a newer choice; keep it.
    if (audio->listener_volume() == 0) audio->set_listener_volume(s->volume_before);
    after = audio->listener_volume();
  }
  record({{"network", s->ad.network},
          {"overlay", "closed"},
          {"format", ad_format_name(s->ad.format)},
          {"unit", s->ad.unit},
          {"shownFor", game_.clock().real_time() - s->shown_at},
          {"rewarded", s->rewarded},
          {"volumeAfter", after}});
  if (s->ad.on_closed) {
    // The Showing dies at the end of this function, so the callback and the flag are carried into
    // the event. An earned reward was posted earlier and so runs before this one.
    auto closed = std::move(s->ad.on_closed);
    const bool rewarded = s->rewarded;
    post(0, [closed, rewarded] { closed(rewarded); });
  }
}

// ---- banners -----------------------------------------------------------------------------------

int AdNetworks::create_banner(const std::string& network, const std::string& unit,
                              BannerPlacement place) {
  const int id = next_banner_++;
  Banner& b = banners_[id];
  b.network = network;
  b.unit = unit;
  b.place = std::move(place);
  b.view = Ref<Object>(&build_banner_view(id, b), "banner view");
  if (showing_) {
    // It appears when the full-screen ad in front of it closes.
    b.view->set_active(false);
    // Listing the id makes finish_full_screen() reveal the new banner with the others.
    showing_->banners_hidden.push_back(id);
  }
  record({{"network", network},
          {"banner", "shown"},
          {"unit", unit},
          {"size", b.place.size_name},
          {"anchor", static_cast<int>(b.place.anchor)}});
  return id;
}

// Returns the canvas root and not the coloured view, so hiding or destroying a banner covers all
// of it.
Object& AdNetworks::build_banner_view(int id, const Banner& b) {
  Object& root = canvas_root(game_, kBannerPrefix + std::to_string(id), kBannerOrder);
  using A = BannerPlacement::Anchor;
  Vec2 anchor{0.5f, 0};
  switch (b.place.anchor) {
    case A::Top:
      anchor = {0.5f, 1};
      break;
    case A::Bottom:
      anchor = {0.5f, 0};
      break;
    case A::TopLeft:
      anchor = {0, 1};
      break;
    case A::TopRight:
      anchor = {1, 1};
      break;
    case A::BottomLeft:
      anchor = {0, 0};
      break;
    case A::BottomRight:
      anchor = {1, 0};
      break;
    case A::Center:
      anchor = {0.5f, 0.5f};
      break;
  }
  Object& view = game_.world().create("View", &root);
  // A full-width banner stretches from x 0 to 1 and keeps just the anchor's height. Otherwise one
  // point serves as both anchors and pivot: BottomRight, {1, 0}, puts the banner's own lower right
  // corner in that corner of the screen.
  if (b.place.width <= 0)
    rect(view, {0, anchor.y}, {1, anchor.y}, {0.5f, anchor.y}, {0, 0}, {0, b.place.height});
  else
    rect(view, anchor, anchor, anchor, {0, 0}, {b.place.width, b.place.height});
  view.add_component<Image>().set_color(kBannerColor);
  Object& label = game_.world().create("Label", &view);
  rect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  text(label, std::string("Test Ad - ") + network_title(b.network) + " banner - " + b.unit, 24,
       kInk, true);
  return root;
}

void AdNetworks::set_banner_visible(int id, bool visible) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (showing_) {
    // Under an ad the view stays inactive and the wish is stored for later. Erasing first prevents
    // a double entry when a banner is shown twice.
    auto& later = showing_->banners_hidden;
    std::erase(later, id);
    if (visible) later.push_back(id);
  } else if (Object* v = it->second.view.get()) {
    v->set_active(visible);
  }
  record({{"network", it->second.network},
          {"banner", visible ? "visible" : "hidden"},
          {"unit", it->second.unit}});
}

void AdNetworks::destroy_banner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (Object* v = it->second.view.get()) game_.world().destroy(*v);
  // Written before the erase, which would invalidate the iterator it reads from.
  record({{"network", it->second.network}, {"banner", "destroyed"}, {"unit", it->second.unit}});
  banners_.erase(it);
}

// False for all banners hidden by a full-screen ad, even those that will return when it closes.
bool AdNetworks::banner_visible(int id) const {
  auto it = banners_.find(id);
  if (it == banners_.end()) return false;
  const Object* v = it->second.view.get();
  return v && v->active_self();
}

void AdNetworks::write_state(nlohmann::json& root) const {
  auto list = nlohmann::json::array();
  // Copies the log, so writing the state leaves the records in place and can be repeated.
  for (const auto& r : records_) list.push_back(r);
  root["ads"] = std::move(list);
}

// ---- the overlay's component -------------------------------------------------------------------

void AdOverlay::Close() {
  // Obeys the same wait as the button: a call before the ad is closable does nothing.
  if (AdNetworks* n = AdNetworks::of(game())) n->close_full_screen();
}

void AdOverlay::write_state(nlohmann::json& out) const {
  if (AdNetworks* n = AdNetworks::of(game())) out["closable"] = n->close_button_visible();
}

void AdOverlay::register_type(TypeRegistry& types) {
  types.add<AdOverlay>("AdOverlay").op("Close", &AdOverlay::Close);
}

}  // namespace engine
