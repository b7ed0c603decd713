#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace hvx::test {

// Points the settings store (XDG_CONFIG_HOME) at a fresh folder for the life of
// the object, so no test reads or writes the user's real settings.
class TempSettings {
 public:
  TempSettings() : old_(qgetenv("XDG_CONFIG_HOME")), hadOld_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
  }
  ~TempSettings() {
    if (hadOld_) {
      qputenv("XDG_CONFIG_HOME", old_);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray old_;
  bool hadOld_;
};

}  // namespace hvx::test
