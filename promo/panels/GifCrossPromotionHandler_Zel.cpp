/*
 * Downloads, caches and rotates promotion pictures through two roles of one component. With
 * SplashLoadCrossPromotion set it is the loader: on_enable() reads the cache, fetches a descriptor
 * if there is a connection and fills the static lists `videoLinks` and `imagesList`. Otherwise it
 * is a display placement, whose updateUI() waits for those lists and then shows one entry after
 * another. `isLooding` links the two: it tells the display whether a list may still come, so a
 * load that ends must clear it.
 */
#include "promo/panels/GifCrossPromotionHandler_Zel.h"

#include <algorithm>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Asset.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/DataDirs.h"
#include "engine/platform/Device.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageLimits.h"
#include "engine/time/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "promo/descriptor/CacheApply.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/descriptor/PromoFetch.h"
#include "promo/descriptor/PromoLinks.h"
#include "promo/panels/PromoFeedLinks.h"

using Tarnwick::SelfCrossPromo::GifCrossPromotionUtils_Zel;

// No value means that no picture has been registered yet. add_link() creates the list together
// with its first path, so a list that exists is not empty.
engine::PerGame<std::optional<std::vector<std::string>>> GifCrossPromotionHandler_Zel::videoLinks;
// One element per descriptor entry, in the same order, so an index here is also the number in the
// picture's file name.
engine::PerGame<std::vector<GifImagesList>> GifCrossPromotionHandler_Zel::imagesList;
// The index of the entry on display; -99 stands for none and fails the range test in updateUI().
int32_t GifCrossPromotionHandler_Zel::randomNumberofApps = 0;
// Turns true once the rotation has made its first pick, and back to false when a loader is
// enabled.
engine::PerGame<bool> GifCrossPromotionHandler_Zel::IsFirstTime{false};
// While this is true and no list exists, updateUI() keeps polling.
engine::PerGame<bool> GifCrossPromotionHandler_Zel::isLooding{false};

const std::string& GifCrossPromotionHandler_Zel::own_package_id() const {
  return game().device().info().package_id;
}

std::string GifCrossPromotionHandler_Zel::descriptor_address() const {
  const std::string& configured = promo::PromoFeedLinks::of(game()).gif_ads;
  // A configured address takes precedence over the one held by the ad ids. With neither, the
  // result is empty and the download routine works from the cache alone.
  if (!configured.empty()) return configured;
  return AssignAdIds_Zel::instance ? AssignAdIds_Zel::instance->gifAdsDropboxLink : std::string();
}

void GifCrossPromotionHandler_Zel::show_more_games(bool visible) {
  // With IsCrossPromo off, MoreGames keeps whatever state it has.
  if (IsCrossPromo) MoreGames->set_active(visible);
}

void GifCrossPromotionHandler_Zel::awake() {
  // A loader leaves before any of the UI objects is touched.
  if (SplashLoadCrossPromotion) return;
  GameLogo->set_active(true);
  PromoImageVisibility(false);
  if (IsCrossPromo) MoreGames->set_active(true);
  // Set directly rather than through show_more_games(), because offline the button appears
  // whatever IsCrossPromo says.
  if (!game().network().has_connection()) MoreGames->set_active(true);
}

void GifCrossPromotionHandler_Zel::on_enable() {
  // Comes first because the cache paths used by the loading and display routines are built from
  // it.
  persistancePath = game().data_dirs().persistent.string();
  // With this flag set, enabling the component starts neither a load nor the display.
  if (AssignAdIds_Zel::instance && AssignAdIds_Zel::instance->SetLowEndDevices) return;
  if (SplashLoadCrossPromotion) {
    randomNumberofApps = 0;
    IsFirstTime = false;
    // Raised before loadConfig(), which may clear it again at once when there is neither a
    // connection nor a cached descriptor.
    isLooding = true;
    loadConfig();
  } else {
    start_routine(updateUI(false), "updateUI");
  }
}

void GifCrossPromotionHandler_Zel::on_disable() {
  // Only a loader drops the shared list. A display already rotating then takes its branch without
  // a list on the next turn.
  if (SplashLoadCrossPromotion) videoLinks->reset();
}

void GifCrossPromotionHandler_Zel::PromoImageVisibility(bool visible) {
  PromoImage->set_active(visible);
  CrossBTN->set_active(visible);
}

void GifCrossPromotionHandler_Zel::read_cache() {
  promo::CacheApply::recover(persistancePath, promo::kGifFeed, game().log());
  // Without a settings file the descriptor in memory is kept; with one that does not parse, it
  // ends up null.
  if (!GifCrossPromotionUtils_Zel::ConfigFileExists(persistancePath)) return;
  std::string text;
  _currentDesc.reset();
  if (promo::read_text_file(GifCrossPromotionUtils_Zel::GetSettingsFilePath(persistancePath), text))
    if (auto desc = promo::parse_descriptor(promo::kGifFeed, text, own_package_id(), game().log()))
      _currentDesc = std::make_shared<promo::CrossPromoDescriptor>(std::move(*desc));
}

void GifCrossPromotionHandler_Zel::loadConfig() {
  // The cache is read first because checkForUpdates() and the later version comparison both depend
  // on `_currentDesc`.
  read_cache();
  checkForUpdates();
}

void GifCrossPromotionHandler_Zel::checkForUpdates() {
  // Three cases: online, the download routine takes over; offline with a cached descriptor, the
  // lists are filled from it; with neither, the load ends here so that a waiting display stops
  // polling.
  if (game().network().has_connection())
    start_routine(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
  else if (_currentDesc)
    start_routine(LoadImages(false), "LoadImages");
  else
    isLooding = false;
}

engine::Routine<> GifCrossPromotionHandler_Zel::DownloadJsonDescriptor() {
  co_await engine::wait_realtime(kDescriptorDelaySeconds);
  const std::string address = descriptor_address();
  if (address.empty()) {
    game().log().info(std::string("Gif Ads").append(promo::kCacheOnly));
  } else {
    auto op = co_await engine::wait_for(promo::fetch_text(game(), address));
    const promo::FetchResult& r = op->result();
    if (r.ok) {
      // updateNativeAds() brings the load to its end on each of its paths, so the fallback below
      // is for a missing address or a failed request.
      co_await updateNativeAds(r.body);
      co_return;
    }
    game().log().info(r.error);
  }
  // As with a descriptor that does not parse: the cached pictures still fill the panel, and a
  // display placement waiting for the load is let go.
  if (_currentDesc)
    co_await LoadImages(false);
  else
    isLooding = false;
}

engine::Routine<> GifCrossPromotionHandler_Zel::updateNativeAds(std::string responseJson) {
  auto parsed =
      promo::parse_descriptor(promo::kGifFeed, responseJson, own_package_id(), game().log());
  if (!parsed) {
    game().log().error("NativeAds: Error parsing downloaded descriptor file");
    // The cached descriptor is still in `_currentDesc`, so its pictures can fill the lists
    // although the new text is unusable.
    if (_currentDesc)
      co_await LoadImages(false);
    else
      isLooding = false;
    co_return;
  }
  auto incoming = std::make_shared<promo::CrossPromoDescriptor>(std::move(*parsed));
  game().log().info("At UpdateNativeAds");
  const std::string settings = GifCrossPromotionUtils_Zel::GetSettingsFilePath(persistancePath);
  const bool exists = GifCrossPromotionUtils_Zel::ConfigFileExists(persistancePath);
  // An equal version is not new: cached 4 and downloaded 4 take this branch. A settings file that
  // exists but did not parse leaves `_currentDesc` null and lets any version through.
  if (exists && _currentDesc && incoming->Version <= _currentDesc->Version) {
    if (logOn) game().log().info("NativeAds: Downloaded version is not new.");
    // The descriptor stays but its pictures are fetched again. downloadImage() writes only when it
    // received a picture, so a failed fetch leaves the old file in place.
    co_await LoadImages(true);
    co_return;
  }
  if (!exists && logOn) game().log().info("NativeAds: First time file load");
  // As the other feeds do: the new pictures first, then descriptor and pictures as one unit.
  promo::CacheApply apply(persistancePath, promo::kGifFeed);
  for (int i = 0; i < incoming->AppsCount; ++i) {
    // The reference stays valid across the wait below because `incoming` is owned by this routine
    // and not changed.
    const promo::AppItem& item = incoming->Items[i];
    // Skipping leaves a gap in the picture numbers instead of shifting them, so picture i still
    // belongs to entry i.
    if (item.Id.value_or("") == own_package_id()) continue;
    const auto jpeg = co_await fetch_picture(item.IconUrl);
    if (jpeg && !apply.stage(i, *jpeg))
      game().log().error("NativeAds: could not write " +
                         GifCrossPromotionUtils_Zel::GetImagePath(i, persistancePath));
    if (!jpeg && promo::same_picture(_currentDesc.get(), *incoming, i)) apply.keep(i);
  }
  // On failure load_images() is not reached, so the flag it would clear has to be cleared here.
  if (!apply.commit(responseJson, incoming->AppsCount)) {
    game().log().error("NativeAds: could not write " + settings + "; the cached descriptor stays");
    isLooding = false;
    co_return;
  }
  _currentDesc = incoming;
  // False, because the committed pictures are in place; only entries still without a file are
  // tried again.
  co_await LoadImages(false);
}

void GifCrossPromotionHandler_Zel::add_link(const std::string& path) {
  // Created with the first path, which guarantees the display at least one entry to draw from.
  if (!videoLinks.get()) videoLinks->emplace();
  // One entry per file: passes that run again (LoadAgainIfRequired) must not grow the count
  // the display rotates over.
  std::vector<std::string>& links = *videoLinks.get();
  if (std::find(links.begin(), links.end(), path) == links.end()) links.push_back(path);
}

engine::Routine<> GifCrossPromotionHandler_Zel::load_images(bool forceReplace, bool loader_only) {
  // Emptied before the checks, so a call that stops early leaves an empty list behind.
  // LoadAgainIfRequired() therefore makes sure of a descriptor first.
  imagesList->clear();
  if (!_currentDesc) {
    isLooding = false;
    game().log().error("NativeAds: desciptor is NULL");
    co_return;
  }
  // LoadImages() passes true and so ends here on a display placement; LoadAgainIfRequired() passes
  // false and rebuilds the list there as well.
  if (loader_only && !SplashLoadCrossPromotion) {
    isLooding = false;
    co_return;
  }
  // The load stays under way until its pictures are in: a display placement waiting for the
  // list must not give up while the first picture is still downloading.
  struct LoadEnds {
    // A destructor also runs when the routine is destroyed in the middle of a download, so the
    // flag cannot stay raised after the load is gone.
    ~LoadEnds() { isLooding = false; }
  } load_ends;
  // Keeps the descriptor alive for `item`, which is used across a wait during which `_currentDesc`
  // may be replaced.
  const auto desc = _currentDesc;
  for (int i = 0; i < static_cast<int>(desc->Items.size()); ++i) {
    const promo::AppItem& item = desc->Items[i];
    // Added before the download and whatever its outcome, so a failed picture or the running app's
    // own entry does not shift later positions.
    imagesList->emplace_back(item.Id.value_or(""), item.AppTitle.value_or(""));
    const std::string picture = GifCrossPromotionUtils_Zel::GetImagePath(i, persistancePath);
    if (forceReplace || !promo::file_exists(picture)) {
      // The running app's own entry keeps its place in the list, but its picture is not
      // downloaded.
      if (item.Id.value_or("") != own_package_id()) co_await downloadImage(i);
    } else {
      game().log().info("At LoadImages found");
      // updateUI() uses these paths only for their number. The picture it shows is found by index
      // through GetImagePath(), even where a video path is registered.
      const std::string video = GifCrossPromotionUtils_Zel::GetGifImagePath(i, persistancePath);
      // A cached picture is as displayable as a fetched one, so an offline start shows it too.
      add_link(promo::file_exists(video) ? video : picture);
    }
  }
  const std::string line = "List size " + std::to_string(imagesList->size());
  // In the two editor kinds the size is logged as an error, elsewhere as information.
  const auto kind = game().device().info().kind;
  if (kind == engine::PlatformKind::WindowsEditor || kind == engine::PlatformKind::OSXEditor)
    game().log().error(line);
  else
    game().log().info(line);
}

engine::Routine<> GifCrossPromotionHandler_Zel::LoadImages(bool forceReplace) {
  return load_images(forceReplace, true);
}

// Not a coroutine itself: the cache is read during the call, and only the returned routine runs
// over time.
engine::Routine<> GifCrossPromotionHandler_Zel::LoadAgainIfRequired() {
  // The display placement never loaded the descriptor itself; without it this pass would only
  // empty the list the loader filled.
  if (!_currentDesc) read_cache();
  return load_images(false, false);
}

engine::Routine<> GifCrossPromotionHandler_Zel::downloadImage(int32_t index) {
  // Offline, nothing is registered, so `videoLinks` may hold fewer entries than `imagesList`.
  if (!game().network().has_connection()) co_return;
  const std::string picture = GifCrossPromotionUtils_Zel::GetImagePath(index, persistancePath);
  // Stays empty for an index outside the list; fetch_picture() then logs that there is no address.
  std::optional<std::string> url;
  if (_currentDesc && index >= 0 && index < static_cast<int>(_currentDesc->Items.size()))
    url = _currentDesc->Items[index].IconUrl;
  if (const auto jpeg = co_await fetch_picture(url))
    if (!engine::write_file(picture, std::vector<uint8_t>(jpeg->begin(), jpeg->end())))
      game().log().error("NativeAds: could not write " + picture);
  // Registered even if the fetch failed, so the count can include a picture that is not on disk.
  // The display finds out when LoadJPG() gives null and shows MoreGames instead.
  add_link(picture);
}

// The address is a copy, so it survives a change of descriptor during the download.
engine::Routine<std::optional<std::string>> GifCrossPromotionHandler_Zel::fetch_picture(
    std::optional<std::string> url) {
  if (!game().network().has_connection()) co_return std::nullopt;
  if (!url) {
    game().log().info("No picture address");
    co_return std::nullopt;
  }
  if (!promo::is_web_address(*url)) {
    game().log().error("NativeAds: Refused picture address (not http or https): " + *url);
    co_return std::nullopt;
  }
  auto op = co_await engine::wait_for(promo::fetch_bytes(game(), *url, promo::kMaxPictureBytes));
  const promo::FetchResult& r = op->result();
  if (!r.ok) {
    game().log().info(r.error);
    co_return std::nullopt;
  }
  // Whatever format arrived is decoded and encoded again as JPEG, which matches the feed's ".jpg"
  // file names. An unusable picture or one over the side limit throws, is logged and ends as no
  // value.
  try {
    auto texture = engine::decode_image_within(std::vector<uint8_t>(r.body.begin(), r.body.end()),
                                               promo::kMaxPictureSide, *url);
    const auto jpeg = engine::encode_jpg(*texture, kJpegQuality);
    co_return std::string(jpeg.begin(), jpeg.end());
  } catch (const std::exception& e) {
    game().log().error(std::string("NativeAds: Refused picture: ") + e.what());
  }
  co_return std::nullopt;
}

std::shared_ptr<engine::Texture> GifCrossPromotionHandler_Zel::LoadJPG(
    const std::string& filePath) {
  // Null covers an absent, oversized or undecodable file; updateUI() needs no finer distinction.
  return promo::load_picture(filePath, &game().log());
}

std::function<void()> GifCrossPromotionHandler_Zel::getBtnAction(const std::string& app_id) {
  // The link is built now and stored in the action, so a later change of the member `id` does not
  // redirect it.
  return [&game = game(), link = promo::store_link(app_id)] { game.links().open(link); };
}

// The argument is ignored. After the wait for a list, the loop has no exit of its own and runs
// until the routine is stopped.
engine::Routine<> GifCrossPromotionHandler_Zel::updateUI(bool) {
  if (SplashLoadCrossPromotion) co_return;
  while (!videoLinks.get() && isLooding) co_await engine::wait_realtime(kListPollSeconds);
  // No list came and no load is under way. A new load is started if there is a connection, but
  // this run ends without showing anything; on_enable() starts the routine afresh.
  if (!videoLinks.get()) {
    if (game().network().has_connection()) {
      isLooding = true;
      loadConfig();
    }
    co_return;
  }
  engine::Log& log = game().log();
  // May be null, so each use below tests it.
  auto* raw = PromoImage->get_component<engine::RawImage>();
  for (;;) {
    // The list can vanish between turns, because a loader resets it when disabled.
    if (!videoLinks.get()) {
      randomNumberofApps = -99;
      show_more_games(true);
    } else {
      const int count = static_cast<int>(videoLinks.get()->size());
      log.info("Total Videos " + std::to_string(count));
      // The two sizes differ when some entries were not registered, for example three descriptor
      // entries with one being the running app: 3 images against 2 links. The pass then runs again
      // to complete them.
      if (count != static_cast<int>(imagesList->size()))
        start_routine(LoadAgainIfRequired(), "LoadAgainIfRequired");
      if (!IsFirstTime) {
        IsFirstTime = true;
        // The first pick may be any entry, and the visible objects are left as they are until the
        // index has been checked below.
        randomNumberofApps = game().random().range(0, count);
      } else {
        // Later picks leave out the current entry so that no picture follows itself: with 3
        // entries and 1 showing, the choice is between 0 and 2. With a single entry nothing is
        // left to choose and the index stays.
        std::vector<int> others;
        for (int i = 0; i < count; ++i)
          if (i != randomNumberofApps) others.push_back(i);
        if (!others.empty()) {
          GameLogo->set_active(false);
          show_more_games(false);
          PromoImageVisibility(true);
          log.info("Total in random " + std::to_string(others.size()));
          randomNumberofApps = others[game().random().range(0, static_cast<int>(others.size()))];
        }
      }
      log.info("Current Apps " + std::to_string(randomNumberofApps));
    }
    log.info("image list " + std::to_string(imagesList->size()));
    // The pick was made over the size of `videoLinks` but is used on `imagesList`, which may be
    // shorter while it is being refilled. The test also rejects -99.
    if (randomNumberofApps >= 0 && randomNumberofApps < static_cast<int>(imagesList->size())) {
      log.info("in if  ");
      id = imagesList.get()[randomNumberofApps].bundleId;
      if (id == own_package_id()) {
        // The game does not advertise itself: the picture is hidden and MoreGames takes its place
        // for this turn.
        PromoImageVisibility(false);
        show_more_games(true);
      } else {
        auto texture =
            LoadJPG(GifCrossPromotionUtils_Zel::GetImagePath(randomNumberofApps, persistancePath));
        // Set even when null, so the previous app's picture does not remain under the new entry.
        if (raw) raw->set_texture(texture);
        if (texture) {
          show_more_games(false);
          PromoImageVisibility(true);
        } else {
          show_more_games(true);
        }
        co_await engine::wait_realtime(kPictureSettleSeconds);
      }
      // Listeners add up, so without this one press would open the store page of each app shown so
      // far.
      PlayBtn->remove_all_listeners();
      PlayBtn->add_listener(getBtnAction(id));
    } else if (raw && raw->texture()) {
      log.info("else if");
      // The index fits no entry, but a picture from an earlier turn is still loaded, so it stays
      // on display.
      show_more_games(false);
      PromoImageVisibility(true);
    } else {
      log.info("else");
      show_more_games(true);
    }
    // Each turn passes this wait; without it, a turn that skips the settling wait would loop
    // without ever giving control back.
    co_await engine::wait_realtime(kRotationSeconds);
  }
}

void GifCrossPromotionHandler_Zel::StartUpdateGifFiles() {
  // Repeats the loader's read and update check without resetting the shared index or flags.
  loadConfig();
}

void GifCrossPromotionHandler_Zel::LoadGifImagesInList() {
  // Goes through the loader check in load_images(), so it fills the lists only on a component with
  // SplashLoadCrossPromotion set.
  start_routine(LoadImages(false), "LoadImages");
}

void GifCrossPromotionHandler_Zel::ReadDataAndPapulateVideoLinks() {
  // Only writes a log line; `videoLinks` is filled by add_link().
  game().log().error("Read data ");
}

// The quoted names are what the registry knows. Renaming a C++ member does not change them, and
// changing a string changes the name under which the member is found.
void GifCrossPromotionHandler_Zel::register_type(engine::TypeRegistry& types) {
  types.add<GifCrossPromotionHandler_Zel>("GifCrossPromotionHandler_Zel")
      .field("SplashLoadCrossPromotion", &GifCrossPromotionHandler_Zel::SplashLoadCrossPromotion)
      .field("IsCrossPromo", &GifCrossPromotionHandler_Zel::IsCrossPromo)
      .field("logOn", &GifCrossPromotionHandler_Zel::logOn)
      .field("PromoImage", &GifCrossPromotionHandler_Zel::PromoImage)
      .field("CrossBTN", &GifCrossPromotionHandler_Zel::CrossBTN)
      .field("MoreGames", &GifCrossPromotionHandler_Zel::MoreGames)
      .field("PlayBtn", &GifCrossPromotionHandler_Zel::PlayBtn)
      .field("GameLogo", &GifCrossPromotionHandler_Zel::GameLogo)
      .op("StartUpdateGifFiles", &GifCrossPromotionHandler_Zel::StartUpdateGifFiles)
      .op("LoadGifImagesInList", &GifCrossPromotionHandler_Zel::LoadGifImagesInList)
      .op("ReadDataAndPapulateVideoLinks",
          &GifCrossPromotionHandler_Zel::ReadDataAndPapulateVideoLinks);
}
