#pragma once

#include "platform/WriteFailure.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSettings;

namespace hvx {

// What went wrong with the settings file: it could not be read (it is set
// aside, see SettingsStore::setAsideUnreadableFile), or the settings could
// not be written to it.
enum class SettingsFileFault : int { Unreadable, NotKept };

// What went wrong with the settings file, as the program tells it: the fault
// and the common reason, which start-up shows in the user's language, and an
// English detail that names the file.
struct SettingsFileProblem {
  SettingsFileFault fault = SettingsFileFault::NotKept;
  WriteFailureReason reason = WriteFailureReason::Other;
  QString detail;
};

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
  // Writes the key into the program's section and the file at once. A write
  // the file does not take is a problem of the store (setProblemReporter).
  void set(const QString& key, const QString& text);
  bool contains(const QString& key) const;

  QString filePath() const;
  static QString defaultFilePath();

  // A settings file that holds what is no settings text (damaged, or another
  // kind of file under its name) would be replaced by the next write, and
  // what could not be read in it lost. Instead it is renamed to
  // "<file>.damaged" (an older copy of that name goes), and the program's
  // settings that could be read in it are written to a new file. Where it
  // cannot be renamed, nothing is written over it in this run. Start-up
  // calls this once it holds the single-instance lock, before it reads a key.
  void setAsideUnreadableFile();

  // Tells the store's problems, each kind (the file set aside, a write not
  // kept) once in the life of the store: one met before the reporter was
  // set is told when it is set, a later one at once.
  using ProblemReporter = std::function<void(const SettingsFileProblem&)>;
  void setProblemReporter(ProblemReporter reporter);

 private:
  struct Problem {
    std::optional<SettingsFileProblem> met;
    bool told = false;
  };
  void meet(Problem& problem, SettingsFileProblem what);
  void tell(Problem& problem);
  void checkWritten();

  QString path_;
  // Nothing when the path is no regular file: it is never opened.
  std::unique_ptr<QSettings> settings_;
  // What the program set while its file is kept off, for the rest of the run.
  std::map<QString, QString> session_;
  // The file held what is no settings text when it was first read.
  bool unreadable_ = false;
  // An unreadable file that could not be set aside: never written over.
  bool keepOff_ = false;
  Problem setAside_;
  Problem notKept_;
  ProblemReporter reporter_;
};

}  // namespace hvx
