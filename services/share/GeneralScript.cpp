#include "services/share/GeneralScript.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/ExceptionReport.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirs.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/time/Waits.h"
#include "engine/ui/ScreenFlash.h"
#include "engine/ui/Toasts.h"

namespace {

// A folder as a parent would find it: under the home directory written with "~".
std::string for_people(const std::string& directory) {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return directory;
  const std::string prefix = std::string(home) + "/";
  return directory.rfind(prefix, 0) == 0 ? "~/" + directory.substr(prefix.size()) : directory;
}

}  // namespace

GeneralScript& GeneralScript::service() {
  if (!_instance)
    throw std::runtime_error(
        "GeneralScript._instance is not set: this scene has no GeneralScript to take the "
        "screenshot (add one to the scene)");
  return *_instance;
}

void GeneralScript::awake() {
  // A second service in the same scene leaves the first in charge.
  if (_instance == nullptr || _instance == this) _instance = this;
}

void GeneralScript::on_destroy() {
  remove_log_listener();
}

void GeneralScript::start() {
  shareRequest = {};
  isExceptionHandlingSetup = false;
  if (log_listener_ == 0)
    log_listener_ = game().log().add_listener([this](engine::LogLevel level, const std::string& l) {
      HandleException(l, std::string(), level);
    });
  isExceptionHandlingSetup = true;
}

void GeneralScript::on_disable() {
  remove_log_listener();
}

void GeneralScript::remove_log_listener() {
  if (log_listener_ == 0) return;
  game().log().remove_listener(log_listener_);
  log_listener_ = 0;
  isExceptionHandlingSetup = false;
}

std::tm GeneralScript::local_now() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(game().wall_clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string GeneralScript::file_name_by_date(const std::tm& local) {
  return std::to_string(local.tm_year + 1900) + std::to_string(local.tm_mon + 1) +
         std::to_string(local.tm_mday) + "_" + std::to_string(local.tm_hour) +
         std::to_string(local.tm_min) + std::to_string(local.tm_sec);
}

void GeneralScript::TakeScreenShot(engine::Object* objectToTempHide,
                                   engine::Object* objectToShowOnScreenShot) {
  currentDateTime = now_ ? now_() : local_now();
  fileNameByDate = file_name_by_date(currentDateTime);
  start_routine(capture(objectToTempHide, objectToShowOnScreenShot),
                "GeneralScript.TakeScreenShot");
}

engine::Routine<> GeneralScript::capture(engine::Ref<engine::Object> hide,
                                         engine::Ref<engine::Object> show) {
  if (hide) hide->set_active(false);
  if (show) show->set_active(true);
  // The picture shows the game, not the flash of the share before it.
  game().require<engine::ScreenFlash>().cut();
  co_await engine::end_of_frame();

  // The child's robot, not a screenshot: the scene without the game's interface (coins, back
  // button, palette) or any ad surface (banner, a shown ad), which are all drawn over the
  // scene. The player's screen keeps them. A capture is opaque; the file drops its alpha
  // channel (SaveImageForSharing).
  textureToSave = game().require<engine::RenderSystem>().capture_scene();
  co_await engine::end_of_frame();

  // Either object may have gone with its scene during the two frames.
  if (hide) hide->set_active(true);
  if (show) show->set_active(false);
  SaveImageForSharing(textureToSave, kDirectoryName, kPicturePrefix + fileNameByDate);
}

void GeneralScript::SaveImageForSharing(const std::shared_ptr<engine::Texture>& texture,
                                        const std::string& directoryName,
                                        const std::string& pictureName) {
  const auto failed = [&](const std::string& problem) {
    game().log().error("GeneralScript: " + problem);
    game().require<engine::Toasts>().show("The picture could not be saved", true);
  };
  std::filesystem::path pictures;
  try {
    pictures = game().data_dirs().pictures();
  } catch (const std::exception& e) {
    failed(std::string("nothing saved to share (") + e.what() + ")");
    return;
  }
  if (!texture) {
    failed("nothing saved to share (no picture)");
    return;
  }
  const std::string directory = pictures.string() + "/" + directoryName;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    failed("cannot make " + directory + ": " + ec.message());
    return;
  }
  std::vector<uint8_t> png;
  try {
    // An opaque picture: a gallery would show see-through parts as black or a checkerboard.
    png = engine::encode_png(*texture, engine::PngAlpha::Drop);
  } catch (const std::exception& e) {
    failed("cannot encode " + directory + "/" + pictureName + ".png: " + e.what());
    return;
  }
  // The name never replaces an earlier picture: the date digits repeat (two shares in one
  // second, 11 January and 1 November), so a taken name gets "-2", "-3", ... before ".png".
  std::string path;
  engine::NewFile written = engine::NewFile::Taken;
  for (int n = 1; n <= kMaxNameSuffix && written == engine::NewFile::Taken; ++n) {
    path = directory + "/" + pictureName + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    written = engine::write_new_file(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  }
  if (written != engine::NewFile::Written) {
    failed(written == engine::NewFile::Taken ? "every name for " + pictureName + " is taken"
                                             : "cannot write " + path);
    return;
  }
  imageFinalPath = path;
  // The child sees the camera flash; the parent reads where the picture went.
  game().require<engine::ScreenFlash>().flash();
  game().require<engine::Toasts>().show("Picture saved in " + for_people(directory), true);
  ShareImage();
}

void GeneralScript::ShareImage() {
  if (imageFinalPath.empty()) {
    game().log().warning("GeneralScript: no picture saved yet, nothing to share");
    return;
  }
  shareRequest = {};
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) shareRequest.text = ads->textToShare;
  shareRequest.files.push_back(imageFinalPath);
  game().shares().open(shareRequest);
}

void GeneralScript::SendExceptionEmail(const std::string& exception, const std::string& function) {
  // A dropped report would leave a broken panel with no trace at all; the log keeps it.
  report_exception(game(), exception, function);
}

void GeneralScript::HandleException(const std::string& /*condition*/,
                                    const std::string& /*stackTrace*/, engine::LogLevel /*type*/) {}

void GeneralScript::SendEmail(const std::string& /*exception*/) {}

void GeneralScript::register_type(engine::TypeRegistry& types) {
  types.add<GeneralScript>("GeneralScript").op("ShareImage", &GeneralScript::ShareImage);
}
