#include "platform/SettingsStore.h"

#include "platform/SettingsKeys.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace hvx {

namespace {

QString inSection(QLatin1String section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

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

QString SettingsStore::get(const QString& key, const QString& defaultValue) const {
  const QString current = inSection(settings_key::kSection, key);
  if (settings_->contains(current)) {
    return settings_->value(current).toString();
  }
  return settings_->value(inSection(settings_key::kLegacySection, key), defaultValue).toString();
}

void SettingsStore::set(const QString& key, const QString& text) {
  settings_->setValue(inSection(settings_key::kSection, key), text);
  // Written at once: a second copy of the program or a crash must see it.
  settings_->sync();
}

bool SettingsStore::contains(const QString& key) const {
  return settings_->contains(inSection(settings_key::kSection, key)) ||
         settings_->contains(inSection(settings_key::kLegacySection, key));
}

QString SettingsStore::filePath() const { return settings_->fileName(); }

}  // namespace hvx
