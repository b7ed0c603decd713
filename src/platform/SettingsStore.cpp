#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace hvx {

QString SettingsStore::defaultFilePath() {
  // GenericConfigLocation follows XDG_CONFIG_HOME, so each test can have its own.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QString name = QString::fromLatin1(kApplication);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return folder + QLatin1Char('/') + name + QStringLiteral(".ini");
}

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::groupFor(const QString& section) const {
  const QStringList groups = settings_->childGroups();
  for (const QString& group : groups) {
    if (group.compare(section, Qt::CaseInsensitive) == 0) {
      return group;
    }
  }
  return section;
}

QString SettingsStore::value(const QString& section, const QString& key, const QString& defaultValue) const {
  const QString path = groupFor(section) + QLatin1Char('/') + key;
  return settings_->value(path, defaultValue).toString();
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& text) {
  settings_->setValue(groupFor(section) + QLatin1Char('/') + key, text);
  // Written at once: a second copy of the program or a crash must see it.
  settings_->sync();
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
  return settings_->contains(groupFor(section) + QLatin1Char('/') + key);
}

QString SettingsStore::filePath() const { return settings_->fileName(); }

}  // namespace hvx
