// SendNotificationScript: the first time the app loses focus after installation, schedules the
// scene's notifications with the platform's local-notification service, once ever
// ("NotificationSent"). Active only while the ad manager's low-end switch is on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "services/notifications/NotificationData.h"

namespace engine {
class TypeRegistry;
}

class SendNotificationScript : public engine::Component {
 public:
  static constexpr const char* kSmallIcon = "icon_0";
  static constexpr const char* kLargeIcon = "icon_1";
  static constexpr const char* kCustomData = "Opened from Minimized Notification";

  std::vector<NotificationData> Data;
  bool CanSentNotification = false;

  void start() override;
  void on_application_focus(bool focused) override;

  void ReportNotification();

  static void register_type(engine::TypeRegistry& types);
};
