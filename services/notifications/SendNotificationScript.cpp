/*
 * Settles at start whether notifications may be sent, then waits for the app to lose focus and
 * schedules the entries if the stored mark is still unset. The focus handler and
 * ReportNotification both depend on the flag that start computes.
 */
#include "services/notifications/SendNotificationScript.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"

void SendNotificationScript::start() {
  AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  // Overwrites whatever the scene data put in the field; without an ad manager the flag is false.
  CanSentNotification = ads && ads->SetLowEndDevices;
  // Initialising keeps what earlier runs scheduled: the app never cancels a notification.
  if (CanSentNotification) game().notifications().initialize();
}

void SendNotificationScript::on_application_focus(bool focused) {
  if (focused || !CanSentNotification) return;
  engine::SettingsStore& store = game().settings();
  if (store.get_int(settings_keys::kNotificationSent) != 0) return;
  // Marked before scheduling, so a failure part-way through is not followed by a second attempt
  // that repeats the entries already scheduled.
  store.set_int(settings_keys::kNotificationSent, 1);
  ReportNotification();
}

// Also callable as a scene operation. It neither reads nor sets the stored mark, so each direct
// call schedules the whole list again.
void SendNotificationScript::ReportNotification() {
  if (!CanSentNotification) return;
  for (const NotificationData& entry : Data)
    game().notifications().schedule(engine::NotificationRequest{
        .title = entry.Title,
        .text = entry.Discription,
        .delay_seconds = entry.NotificationTime.total_seconds(),
        .small_icon = kSmallIcon,
        .large_icon = kLargeIcon,
        .data = kCustomData,
    });
}

void SendNotificationScript::register_type(engine::TypeRegistry& types) {
  types.add<SendNotificationScript>("SendNotificationScript")
      .field("Data", &SendNotificationScript::Data)
      .field("CanSentNotification", &SendNotificationScript::CanSentNotification)
      .op("ReportNotification", &SendNotificationScript::ReportNotification);
}
