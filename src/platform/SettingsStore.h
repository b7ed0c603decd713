#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace hvx {

// The per-user store of the program's settings: named texts in one section
// (settings_key::kSection) of an INI file in the user's configuration folder,
// named after the application with '/' replaced. The names of the keys are
// those of platform/SettingsKeys.h.
class SettingsStore {
 public:
  static constexpr const char* kApplication = "HVX 20/HVX 21";

  SettingsStore();
  // For tests and tools that keep their own file.
  explicit SettingsStore(const QString& filePath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored text, or defaultValue when the key is missing. A key the
  // program's section lacks is looked up in the lower-case section an
  // earlier version wrote.
  QString get(const QString& key, const QString& defaultValue = {}) const;
  // Writes the key into the program's section and the file at once.
  void set(const QString& key, const QString& text);
  bool contains(const QString& key) const;

  QString filePath() const;
  static QString defaultFilePath();

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace hvx
