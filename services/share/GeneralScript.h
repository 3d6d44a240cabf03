// GeneralScript: the screenshot service of a scene and the template's error-report hook. A share
// captures the scene without the interface and ad surfaces drawn over it, saves it as a PNG in a
// "Robot Workshop" folder of the user's pictures directory (where a parent finds it;
// DataDirs::pictures), flashes the screen, says where in a toast and offers that one picture, with
// the ad manager's share text, to the share sheet. Reached through `_instance`, the first service
// of the open scene.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/time/Routine.h"

namespace engine {
class Object;
class Texture;
class TypeRegistry;
}  // namespace engine

class GeneralScript : public engine::Component {
 public:
  // The folder of the pictures directory that holds the game's pictures.
  static constexpr const char* kDirectoryName = "Robot Workshop";
  static constexpr const char* kPicturePrefix = "TempImages";
  // Pictures of one name before a share gives up (a picture a second for 16 minutes).
  static constexpr int kMaxNameSuffix = 1000;

  // Set by the first service that wakes; cleared when that one goes, so a caller in a later
  // scene finds that scene's service (or none), never one that was destroyed with its scene.
  static constexpr const char* kInstanceName = "GeneralScript";
  static inline engine::ClassInstance<GeneralScript> _instance;
  // `_instance` for callers; throws, naming what the scene lacks, when there is none.
  static GeneralScript& service();

  engine::ShareRequest shareRequest;
  std::shared_ptr<engine::Texture> textureToSave;
  std::tm currentDateTime{};
  std::string fileNameByDate;
  std::string imageFinalPath;
  bool isExceptionHandlingSetup = false;

  void awake() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;

  // Either object may be null: hidden (and shown) only for the frames of the capture.
  void TakeScreenShot(engine::Object* objectToTempHide, engine::Object* objectToShowOnScreenShot);
  // Saves `texture` as <pictures>/<directoryName>/<pictureName>.png and shares that file. A
  // picture that cannot be saved is not shared: the failure is logged, a toast says so and the
  // sheet stays closed.
  void SaveImageForSharing(const std::shared_ptr<engine::Texture>& texture,
                           const std::string& directoryName, const std::string& pictureName);
  // Offers the last saved picture alone, in a request of its own.
  void ShareImage();

  // The error-report hook of the template's guarded operations: one error line with the
  // message and the place, and nothing else.
  void SendExceptionEmail(const std::string& exception, const std::string& function);
  void HandleException(const std::string& condition, const std::string& stackTrace,
                       engine::LogLevel type);
  void SendEmail(const std::string& exception);

  // "TempImages" follows with this: year, month, day, "_", hour, minute, second, each in plain
  // decimal without leading zeros (5 March 2024, 09:07:04 gives "202435_974").
  static std::string file_name_by_date(const std::tm& local);
  // Where the local time comes from (the game's wall clock unless a test fixes it).
  void set_clock(std::function<std::tm()> now) { now_ = std::move(now); }

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> capture(engine::Ref<engine::Object> hide, engine::Ref<engine::Object> show);
  void remove_log_listener();
  std::tm local_now() const;

  std::function<std::tm()> now_;
  engine::ListenerToken log_listener_ = 0;
};
