#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace hvx {

// The per-user store of named texts, addressed by section and key. One INI file
// in the user's configuration folder, named after the application with '/'
// replaced. Section names are matched without regard to case, because some
// callers write "data" where others read "Data".
class SettingsStore {
 public:
  static constexpr const char* kApplication = "HVX 20/HVX 21";
  static constexpr const char* kSection = "Data";

  SettingsStore();
  // For tests and tools that keep their own file.
  explicit SettingsStore(const QString& filePath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
  void setValue(const QString& section, const QString& key, const QString& value);
  bool contains(const QString& section, const QString& key) const;

  // Shorthands for the program's own section.
  QString get(const QString& key, const QString& defaultValue = {}) const {
    return value(kSection, key, defaultValue);
  }
  void set(const QString& key, const QString& text) { setValue(kSection, key, text); }

  QString filePath() const;
  static QString defaultFilePath();

 private:
  QString groupFor(const QString& section) const;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace hvx
