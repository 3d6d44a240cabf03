/*
 * Loads a feed's cached descriptor, downloads a newer one and replaces the cache with it.
 * open_cache() reads and displays the cache first and starts a download only when no descriptor
 * came out of it. DownloadJsonDescriptor() hands the text to apply_descriptor(), which compares
 * versions, collects the pictures, commits them together with the text and then runs the
 * subclass's updateUI(). `_currentDesc` is the state these steps share: it holds the old version
 * until the commit has succeeded. picture_pass() fills in single pictures later through
 * fetch_picture() and downloadImage().
 */
#include "promo/descriptor/PromoFeedHandler.h"

#include <vector>

#include "engine/core/Game.h"
#include "engine/platform/DataDirs.h"
#include "engine/platform/Device.h"
#include "engine/platform/DiskSpace.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageLimits.h"
#include "engine/time/Waits.h"
#include "promo/descriptor/CacheApply.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/descriptor/PromoFetch.h"
#include "promo/descriptor/PromoLinks.h"
#include "promo/descriptor/RoutineWithResult.h"

namespace promo {

std::string PromoFeedHandler::settings_file() const {
  return settings_path(game().data_dirs().persistent, feed_);
}

std::string PromoFeedHandler::picture_file(int index) const {
  return picture_path(game().data_dirs().persistent, feed_, index);
}

bool PromoFeedHandler::settings_exist() const {
  return file_exists(settings_file());
}

const std::string& PromoFeedHandler::own_package_id() const {
  return game().device().info().package_id;
}

void PromoFeedHandler::log_info(const std::string& line) const {
  game().log().info(line);
}

void PromoFeedHandler::log_error(const std::string& line) const {
  game().log().error(line);
}

void PromoFeedHandler::loadConfig() {
  std::string text;
  // Cleared first, so a settings file that is absent or does not parse leaves null, which
  // open_cache() takes as the reason to download.
  _currentDesc.reset();
  // Must run before the settings file is read, so that the text parsed below is what recovery
  // leaves in place.
  CacheApply::recover(game().data_dirs().persistent, feed_, game().log());
  if (!read_text_file(settings_file(), text)) return;
  if (auto desc = parse_descriptor(feed_, text, own_package_id(), game().log()))
    _currentDesc = std::make_shared<CrossPromoDescriptor>(std::move(*desc));
}

void PromoFeedHandler::open_cache() {
  loadConfig();
  start_routine(updateUI(false), "updateUI");
  // Feeds are told apart by address. This works because feed_ refers to the one inline constant; a
  // copied FeedNames record would match none of these tests.
  const bool more_apps = &feed_ == &kMoreAppsFeed;
  if (!_currentDesc && !updates_checked() && (more_apps || game().network().has_connection()))
    checkForUpdates();
}

void PromoFeedHandler::checkForUpdates() {
  // Set before the routine starts, so opening a panel again during the download does not start a
  // second one. A failed download does not clear it.
  updates_checked() = true;
  start_routine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
}

engine::Routine<> PromoFeedHandler::DownloadJsonDescriptor() {
  const bool more_apps = &feed_ == &kMoreAppsFeed;
  // Offline, the other feeds end silently here; the more-apps feed still sends its request and
  // logs the failure as an error.
  if (!more_apps && !game().network().has_connection()) co_return;
  if (configFileUrl.empty()) {
    log_info(std::string(feed_.prefix).append(kCacheOnly));
    co_return;
  }
  // `op` stays in this frame because `r` below refers to the result inside it.
  auto op = co_await engine::wait_for(fetch_text(game(), configFileUrl));
  const FetchResult& r = op->result();
  if (!r.ok) {
    if (more_apps)
      log_error("MoreAppsPage: WWW error: " + r.error);
    else
      log_info(r.error);
    co_return;
  }
  if (logOn) {
    if (&feed_ == &kSelfCrossPromoFeed)
      log_info(r.body);
    else
      log_info(prefixed(": Descriptor downloaded"));
  }
  co_await apply_descriptor(r.body);
}

// The text is taken by value: the routine suspends during the picture downloads and needs its own
// copy for the commit at the end.
engine::Routine<> PromoFeedHandler::apply_descriptor(std::string responseJson) {
  auto parsed = parse_descriptor(feed_, responseJson, own_package_id(), game().log());
  if (!parsed) {
    log_error(prefixed(": Error parsing downloaded descriptor file"));
    co_return;
  }
  auto incoming = std::make_shared<CrossPromoDescriptor>(std::move(*parsed));
  // An equal version is not new: cached 5 and downloaded 5 stop here, downloaded 6 goes on.
  // Without a settings file the versions are not compared, even if `_currentDesc` is set.
  if (settings_exist()) {
    // A cached file that no longer parses counts as older than any download, so one damaged
    // file cannot hold the feed on nothing for good.
    if (_currentDesc && _currentDesc->Version >= incoming->Version) {
      if (logOn) log_info(prefixed(": Downloaded version is not new."));
      co_return;
    }
  } else if (logOn) {
    log_info(prefixed(": First time file load"));
  }
  // Every picture of the new list is fetched before anything of the cache changes; the cache
  // then takes the new descriptor and its pictures as one unit (CacheApply), so a kill leaves one
  // version whole and a picture that failed leaves its entry without one, never another app's
  // (the same app with the same picture address keeps the picture it had).
  CacheApply apply(game().data_dirs().persistent, feed_);
  // Items is indexed unchecked, so AppsCount must not exceed its size.
  for (int i = 0; i < incoming->AppsCount; ++i) {
    const std::optional<std::string> bytes = co_await download_picture(incoming->Items[i]);
    if (bytes && !apply.stage(i, *bytes))
      log_error(std::string(feed_.prefix) + ": could not write " + picture_file(i));
    // `_currentDesc` must still be the old descriptor here, since the comparison is between the
    // old list and the new one. A picture that arrived but could not be staged does not fall back
    // to the old file.
    if (!bytes && same_picture(_currentDesc.get(), *incoming, i)) apply.keep(i);
  }
  // The text is stored as downloaded, not the parsed list. loadConfig() parses it again under the
  // same feed rules, so the entries get the same positions and match their picture numbers.
  if (!apply.commit(responseJson, incoming->AppsCount)) {
    log_error(std::string(feed_.prefix) + ": could not write " + settings_file() +
              "; the cached descriptor stays");
    co_return;
  }
  // Assigned only after the commit, so a failed write leaves both memory and disk on the previous
  // version.
  _currentDesc = incoming;
  // The pictures are in already; the display routine fetches only those that failed.
  co_await updateUI(false);
}

engine::Routine<bool> PromoFeedHandler::downloadImage(int32_t index) {
  // With three entries, indexes 0 to 2 pass; a null descriptor or any other index gives false
  // without a request.
  if (!_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size()))
    co_return false;
  const auto desc = _currentDesc;
  const std::optional<std::string> bytes = co_await download_picture(desc->Items[index]);
  if (!bytes) co_return false;
  // The write is attempted only if cache_may_write() agrees to this many bytes; a refusal and a
  // failed write end in the same log line.
  if (!engine::cache_may_write(game().data_dirs().persistent, bytes->size()) ||
      !engine::write_file(picture_file(index),
                          std::vector<uint8_t>(bytes->begin(), bytes->end()))) {
    log_error(std::string(feed_.prefix) + ": could not write " + picture_file(index));
    co_return false;
  }
  co_return true;
}

// `item` is a copy, so replacing the descriptor during the download cannot invalidate it.
engine::Routine<std::optional<std::string>> PromoFeedHandler::download_picture(AppItem item) {
  const bool more_apps = &feed_ == &kMoreAppsFeed;
  if (!more_apps && !game().network().has_connection()) co_return std::nullopt;
  const std::optional<std::string> url = item.IconUrl;
  if (!url) co_return std::nullopt;
  log_info("Path is " + *url);
  // Checked before any request is made, so a refused address is logged as an error with the feed's
  // prefix.
  if (!is_web_address(*url)) {
    log_error(prefixed(": Refused picture address (not http or https): ") + *url);
    co_return std::nullopt;
  }
  auto op = co_await engine::wait_for(fetch_bytes(game(), *url, kMaxPictureBytes));
  const FetchResult& r = op->result();
  if (!r.ok) {
    log_info(r.error);
    co_return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.body.data());
  // Each side is compared on its own: 2048 by 2048 passes, 2049 by 10 is refused. The body itself
  // is returned unchanged.
  const auto size = engine::peek_image_size(bytes, r.body.size());
  if (!size || size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
    log_error(prefixed(": Refused picture from ") + *url +
              (size ? " (larger than " + std::to_string(kMaxPictureSide) + " pixels a side)"
                    : " (not a PNG or JPEG picture)"));
    co_return std::nullopt;
  }
  // The body is a picture: its size goes to the log, never its bytes.
  if (&feed_ != &kNativeAdsFeed && logOn)
    log_info(prefixed(": picture of ") + std::to_string(r.body.size()) + " bytes");
  co_return r.body;
}

engine::Routine<bool> PromoFeedHandler::fetch_picture(int index) {
  auto r = RoutineWithResult<bool>::start(*this, downloadImage(index));
  co_await engine::wait_for(r->handle);
  // A download routine that ended without a value leaves `result` empty and counts as a failure
  // too.
  if (!r->result.value_or(false)) {
    log_error(prefixed(": Failded to load image"));
    co_return false;
  }
  co_return true;
}

engine::Routine<> PromoFeedHandler::picture_pass(bool forceReplace) {
  // The count is read once. If `_currentDesc` is replaced during one of the waits, downloadImage()
  // still checks each index against the descriptor it finds.
  const int count = _currentDesc ? _currentDesc->AppsCount : 0;
  for (int i = 0; i < count; ++i)
    if (forceReplace || !file_exists(picture_file(i))) (void)co_await fetch_picture(i);
}

std::function<void()> PromoFeedHandler::getBtnAction(const std::string& id) {
  // The action holds the finished link and a reference to the game, not the handler, so it stays
  // usable after the handler is gone as long as the game exists.
  return [&game = game(), link = store_link(id)] { game.links().open(link); };
}

}  // namespace promo
