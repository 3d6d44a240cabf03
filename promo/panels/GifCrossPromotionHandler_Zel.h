// GifCrossPromotionHandler_Zel: the picture panel, a large promotion area showing one of the
// publisher's apps at a time and switching every 30 s of real time. Two placements share the
// class-wide lists: the loader (SplashLoadCrossPromotion, on a loading screen) brings the
// picture feed's descriptor and pictures up to date; the display (in a menu) rotates through them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PerGame.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/time/Routine.h"
#include "promo/descriptor/CrossPromoDescriptor.h"

namespace engine {
class Button;
class Object;
class TypeRegistry;
}  // namespace engine

// One descriptor entry of the last picture pass.
struct GifImagesList {
  GifImagesList(std::string id, std::string title)
      : bundleId(std::move(id)), name(std::move(title)) {}
  std::vector<std::shared_ptr<engine::Texture>> m_gifTextureList;  // not filled by this panel
  std::string bundleId;
  std::string name;
};

class GifCrossPromotionHandler_Zel : public engine::Component {
 public:
  static constexpr double kRotationSeconds = 30;
  static constexpr double kListPollSeconds = 0.2;
  static constexpr double kDescriptorDelaySeconds = 0.1;
  static constexpr double kPictureSettleSeconds = 0.05;
  // JPEG quality of the cached promotion pictures: small files for a picture shown at icon size,
  // and the quality the files of earlier runs were written with, so a cache keeps one look.
  static constexpr int kJpegQuality = 75;

  // Class-wide, shared by both placements for the life of one game.
  static engine::PerGame<std::optional<std::vector<std::string>>> videoLinks;
  static engine::PerGame<std::vector<GifImagesList>> imagesList;
  static int32_t randomNumberofApps;
  static engine::PerGame<bool> IsFirstTime;
  static engine::PerGame<bool> isLooding;

  bool SplashLoadCrossPromotion = false;
  bool IsCrossPromo = false;
  bool logOn = false;
  engine::Ref<engine::Object> PromoImage;  // carries a RawImage
  engine::Ref<engine::Object> CrossBTN;
  engine::Ref<engine::Object> MoreGames;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::Object> GameLogo;
  std::string persistancePath;
  std::shared_ptr<promo::CrossPromoDescriptor> _currentDesc;

  void awake() override;
  void on_enable() override;
  void on_disable() override;

  void PromoImageVisibility(bool visible);
  void loadConfig();
  void checkForUpdates();
  engine::Routine<> DownloadJsonDescriptor();
  engine::Routine<> updateNativeAds(std::string responseJson);
  engine::Routine<> LoadImages(bool forceReplace);
  engine::Routine<> LoadAgainIfRequired();
  engine::Routine<> downloadImage(int32_t index);
  // The picture at `url` re-encoded as the cache keeps it (JPEG); nothing, logged, on failure.
  engine::Routine<std::optional<std::string>> fetch_picture(std::optional<std::string> url);
  engine::Routine<> updateUI(bool forceReplace);
  std::shared_ptr<engine::Texture> LoadJPG(const std::string& filePath);
  std::function<void()> getBtnAction(const std::string& id);

  // For scene wiring.
  void StartUpdateGifFiles();
  void LoadGifImagesInList();
  void ReadDataAndPapulateVideoLinks();

  const std::string& shown_id() const { return id; }
  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> load_images(bool forceReplace, bool loader_only);
  // The settings file into `_currentDesc`, without an update check.
  void read_cache();
  void show_more_games(bool visible);
  static void add_link(const std::string& path);
  const std::string& own_package_id() const;
  std::string descriptor_address() const;

  std::string id;
};
