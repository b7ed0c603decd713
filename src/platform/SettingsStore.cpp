#include "platform/SettingsStore.h"

#include "platform/ReadFile.h"
#include "platform/SettingsKeys.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstring>

namespace hvx {

namespace {

// The program's settings are a few hundred bytes.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

QString inSection(QLatin1String section, const QString& key) { return section + QLatin1Char('/') + key; }

// Why the settings cannot be written to `path`: a node that is no file, or
// what a trial write in its place runs into.
SettingsFileProblem notKeptProblem(const QString& path) {
  SettingsFileProblem problem{SettingsFileFault::NotKept, WriteFailureReason::Other, path};
  if (const std::optional<QString> why = notARegularFile(path)) {
    problem.reason = WriteFailureReason::NotAFile;
    problem.detail = QStringLiteral("%1: %2").arg(path, *why);
    return problem;
  }
  if (const QFileInfo file(path); file.size() > kMaxSettingsFileBytes) {
    problem.detail = QStringLiteral("%1: the file holds %2, far more than any settings file; it is left "
                                    "as it is")
                         .arg(path, byteSizeText(file.size()));
    return problem;
  }
  const WriteTrial trial = tryWriting(path);
  problem.reason = writeFailureReason(trial);
  if (trial.error != 0) {
    problem.detail = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(trial.error)));
  }
  return problem;
}

}  // namespace

QString SettingsStore::defaultFilePath() {
  // GenericConfigLocation follows XDG_CONFIG_HOME, so each test can have its own.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QString name = QString::fromLatin1(kApplication);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return folder + QLatin1Char('/') + name + QStringLiteral(".ini");
}

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString& filePath) : path_(filePath) {
  const QFileInfo file(filePath);
  if (notARegularFile(filePath) || file.size() > kMaxSettingsFileBytes) {
    // A folder holds no settings; reading a pipe would wait for a writer that
    // never comes, and a device may never end. A file of many megabytes is
    // no settings file either: it is neither read whole nor written over.
    keepOff_ = true;
    meet(notKept_, notKeptProblem(filePath));
    return;
  }
  settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
  // Read now, every section parsed, so that what the file is like is known
  // before anything is written over it.
  settings_->allKeys();
  if (settings_->status() == QSettings::FormatError) {
    unreadable_ = true;
  } else if (settings_->status() == QSettings::AccessError) {
    meet(notKept_, notKeptProblem(filePath));
  }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString& key, const QString& defaultValue) const {
  if (const auto kept = session_.find(key); kept != session_.end()) {
    return kept->second;
  }
  if (!settings_) {
    return defaultValue;
  }
  const QString current = inSection(settings_key::kSection, key);
  if (settings_->contains(current)) {
    return settings_->value(current).toString();
  }
  return settings_->value(inSection(settings_key::kLegacySection, key), defaultValue).toString();
}

void SettingsStore::set(const QString& key, const QString& text) {
  if (keepOff_) {
    session_[key] = text;
    if (!notKept_.met) {
      meet(notKept_, notKeptProblem(path_));
    }
    return;
  }
  settings_->setValue(inSection(settings_key::kSection, key), text);
  // Written at once: a second copy of the program or a crash must see it.
  settings_->sync();
  checkWritten();
}

bool SettingsStore::contains(const QString& key) const {
  if (session_.count(key) != 0) {
    return true;
  }
  return settings_ && (settings_->contains(inSection(settings_key::kSection, key)) ||
                       settings_->contains(inSection(settings_key::kLegacySection, key)));
}

QString SettingsStore::filePath() const { return path_; }

void SettingsStore::setAsideUnreadableFile() {
  if (!unreadable_ || keepOff_) {
    return;
  }
  unreadable_ = false;
  // The program's settings that could be read; a key of its own section
  // over the same key of the earlier lower-case one.
  std::map<QString, QString> readable;
  for (const QLatin1String section : {settings_key::kLegacySection, settings_key::kSection}) {
    settings_->beginGroup(section);
    const QStringList keys = settings_->childKeys();
    for (const QString& key : keys) {
      readable[key] = settings_->value(key).toString();
    }
    settings_->endGroup();
  }
  const QString aside = path_ + QStringLiteral(".damaged");
  QFile::remove(aside);
  if (!QFile::rename(path_, aside)) {
    keepOff_ = true;
    meet(notKept_, notKeptProblem(path_));
    return;
  }
  settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
  for (const auto& [key, text] : readable) {
    settings_->setValue(inSection(settings_key::kSection, key), text);
  }
  settings_->sync();
  meet(setAside_, {SettingsFileFault::Unreadable, WriteFailureReason::Other,
                   QStringLiteral("%1: this is no settings file the program can read; it is kept as %2")
                       .arg(path_, aside)});
  checkWritten();
}

void SettingsStore::setProblemReporter(ProblemReporter reporter) {
  reporter_ = std::move(reporter);
  tell(setAside_);
  tell(notKept_);
}

void SettingsStore::checkWritten() {
  // The status stays once set: what the first failing write found is told.
  if (!notKept_.met && settings_->status() == QSettings::AccessError) {
    meet(notKept_, notKeptProblem(path_));
  }
}

void SettingsStore::meet(Problem& problem, SettingsFileProblem what) {
  if (!problem.met) {
    problem.met = std::move(what);
  }
  tell(problem);
}

void SettingsStore::tell(Problem& problem) {
  if (!problem.met || problem.told || !reporter_) {
    return;
  }
  problem.told = true;
  reporter_(*problem.met);
}

}  // namespace hvx
