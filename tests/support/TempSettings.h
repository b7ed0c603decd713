#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace hvx::test {

// Points the settings store (XDG_CONFIG_HOME) and the user's data folder
// (XDG_DATA_HOME, where an installed program keeps the projects) at fresh
// folders for the life of the object, so no test reads or writes the user's
// real settings or projects.
class TempSettings {
 public:
  TempSettings()
      : config_("XDG_CONFIG_HOME", dir_.path() + QStringLiteral("/config")),
        data_("XDG_DATA_HOME", dir_.path() + QStringLiteral("/data")) {
    QDir().mkpath(path());
    QDir().mkpath(dataPath());
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  // The settings folder.
  QString path() const { return dir_.path() + QStringLiteral("/config"); }
  QString dataPath() const { return dir_.path() + QStringLiteral("/data"); }
  // Where the program keeps the user's projects under that data folder.
  QString projectsPath() const { return dataPath() + QStringLiteral("/hvx-config-projects"); }

 private:
  // One environment variable set for the life of the object.
  class EnvironmentValue {
   public:
    EnvironmentValue(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), hadOld_(qEnvironmentVariableIsSet(name)) {
      qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentValue() {
      if (hadOld_) {
        qputenv(name_, old_);
      } else {
        qunsetenv(name_);
      }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

   private:
    const char* name_;
    QByteArray old_;
    bool hadOld_;
  };

  QTemporaryDir dir_;
  EnvironmentValue config_;
  EnvironmentValue data_;
};

}  // namespace hvx::test
