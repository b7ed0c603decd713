#pragma once

#include "model/Project.h"
#include "storage/DeviceImage.h"
#include "support/NewProject.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hvx::test {

// Monday 6 December 2027, 09:05:07.
inline QDateTime writeTime() { return QDateTime(QDate(2027, 12, 6), QTime(9, 5, 7)); }

inline DeviceImageTexts germanTexts() {
  DeviceImageTexts t;
  t.channelLabel = "Kanal";
  t.dateLabel = "Datum";
  t.timeLabel = "Zeit";
  t.onLabel = "Ein";
  t.offLabel = "Aus";
  t.deviceMessage = "Alarm von Anlage: Bitte sofort zurueckrufen! Ende+";  // 50 characters
  t.alarmRaised = "Stromausfall in der Anlage";
  t.alarmCleared = "Strom zurueck";
  return t;
}

// What a write to the controller does: its own step on the project, then
// the image of the project as it then stands.
inline DeviceImage imageOfWrite(Project& project, const DeviceImageTexts& texts, const QDateTime& now) {
  prepareDeviceWrite(project, texts, now);
  return encodeDeviceImage(project, texts);
}

}  // namespace hvx::test
