/*
 * Runs a CUPS scheduler of the test's own for the print tests. start() checks that cupsd, lpstat
 * and the cups-pdf backend and driver are installed, lays out one temporary folder with
 * configuration, spool, cache, state and log subfolders, points CUPS_SERVER at its socket and
 * launches cupsd, then polls lpstat until the scheduler answers and knows the queue. The later
 * queries (finishedJobs, waitUntilIdle, jobPdf) ask lpstat or read the cups-pdf output folder, so
 * they mean something only after start() returned empty. The destructor stops cupsd, puts
 * CUPS_SERVER back and removes the output folder when start() found none there.
 */
#include "PrivateScheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>

namespace hvx::test {
namespace {

using namespace std::chrono_literals;

const QString kCupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kCupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// The configuration a cups-pdf:/ queue reads; it names the output folder.
const QString kCupsPdfConf = QStringLiteral("/etc/cups/cups-pdf.conf");

// Mode 0755: the scheduler's own user may enter and list these folders; kOpenFile below is 0644,
// so it may read the files.
constexpr QFileDevice::Permissions kOpenFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOpenFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The scheduler runs its filters as its own user (lp): every folder above
// ours must let others through.
bool othersCanEnter(const QString& folder) {
  // canonicalPath() is empty for a folder that does not exist, which counts as not enterable.
  QDir dir(QDir(folder).canonicalPath());
  if (dir.path().isEmpty()) {
    return false;
  }
  for (;;) {
    // Every folder from this one up to the root must grant execute to others; for example a 0700
    // home folder above the temp path makes the answer false.
    if (!(QFileInfo(dir.path()).permissions() & QFileDevice::ExeOther)) {
      return false;
    }
    // The loop ends at the root, or where cdUp() cannot go higher.
    if (dir.isRoot() || !dir.cdUp()) {
      return true;
    }
  }
}

QString temporaryBase() {
  const QString base = QDir::tempPath();
  // When the usual temp path is closed to others, /tmp is used instead.
  return othersCanEnter(base) ? base : QStringLiteral("/tmp");
}

// Fails on an open error, a short write, or permissions that cannot be set.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
         file.setPermissions(kOpenFile);
}

// Where cups-pdf puts the PDFs of this user's jobs: the "Out" of its
// configuration, else its built-in default, with ${HOME} and ${USER} filled
// in as it fills them.
QString cupsPdfOutputFolder() {
  // Used when the configuration cannot be read or has no Out line.
  QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
  QFile conf(kCupsPdfConf);
  if (conf.open(QIODevice::ReadOnly)) {
    // An Out line must start the trimmed line, so a commented-out "#Out" is skipped. Every match
    // overwrites the earlier ones, so the last Out line wins.
    const QRegularExpression outLine(QStringLiteral("^Out\\s+(\\S.*)$"));
    while (!conf.atEnd()) {
      const QString line = QString::fromLocal8Bit(conf.readLine()).trimmed();
      const QRegularExpressionMatch match = outLine.match(line);
      if (match.hasMatch()) {
        out = match.captured(1).trimmed();
      }
    }
  }
  // The effective user fills the placeholders. Without a passwd entry they stay as written.
  const passwd* user = getpwuid(geteuid());
  if (user != nullptr) {
    out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
  }
  // Also tidies the result, e.g. a doubled or trailing "/" left by the configured path.
  return QDir::cleanPath(out);
}

// The sbin folders are searched first, since cupsd usually lies there and not on the user's PATH.
QString findTool(const QString& name) {
  const QString found =
      QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

}  // namespace

PrivateScheduler::~PrivateScheduler() {
  // A polite stop first; kill() only if cupsd has not exited within 10 s.
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(10000);
    }
  }
  // CUPS_SERVER is touched only if start() got as far as setting it.
  if (serverSet_) {
    if (hadOldServer_) {
      qputenv("CUPS_SERVER", oldServer_);
    } else {
      qunsetenv("CUPS_SERVER");
    }
  }
  // cups-pdf made the user's output folder for our jobs: it goes when they
  // have gone.
  if (!outputFolderExisted_) {
    // rmdir() removes only an empty folder, so a folder still holding PDFs stays.
    QDir().rmdir(outputFolder_);
  }
}

QString PrivateScheduler::path(const QString& relative) const { return folder_->filePath(relative); }

QString PrivateScheduler::start() {
  const QString cupsd = findTool(QStringLiteral("cupsd"));
  if (cupsd.isEmpty()) {
    return QStringLiteral("no CUPS scheduler (cupsd) is installed");
  }
  if (findTool(QStringLiteral("lpstat")).isEmpty()) {
    return QStringLiteral("the CUPS client programs (lpstat) are not installed");
  }
  if (!QFileInfo::exists(kCupsPdfPpd) || !QFileInfo::exists(kCupsPdfBackend)) {
    return QStringLiteral("the cups-pdf printer driver is not installed");
  }
  // An installed but non-executable backend means this scheduler could not run it.
  if (!QFileInfo(kCupsPdfBackend).isExecutable()) {
    return QStringLiteral(
        "the cups-pdf backend runs only under a scheduler "
        "started by root, and this test runs as a user");
  }
  // The folder must be enterable by the scheduler's user, hence temporaryBase().
  folder_ = std::make_unique<QTemporaryDir>(temporaryBase() + QStringLiteral("/hvx-cups-XXXXXX"));
  if (!folder_->isValid()) {
    return QStringLiteral("no temporary folder: ") + folder_->errorString();
  }
  if (const QString error = writeConfiguration(); !error.isEmpty()) {
    return error;
  }

  // The old value is saved before it is overwritten, so the destructor can restore it or unset it.
  hadOldServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
  oldServer_ = qgetenv("CUPS_SERVER");
  qputenv("CUPS_SERVER", QFile::encodeName(path(QStringLiteral("cups.sock"))));
  serverSet_ = true;

  cupsd_.setProgram(cupsd);
  // -f keeps cupsd in the foreground, so this QProcess owns it and can stop it. -c and -s name the
  // two files writeConfiguration() wrote.
  cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                       QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
  // Merged output lets readAll() below report what cupsd printed before it exited.
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  // A test killed on its time limit takes its scheduler with it.
  cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  cupsd_.start();
  if (!cupsd_.waitForStarted()) {
    return QStringLiteral("cupsd does not start: ") + cupsd_.errorString();
  }
  // A loaded machine only makes the scheduler slower to come up.
  bool running = false;
  // Polls while processing events for up to 120000 ms. It stops early if cupsd has exited, which
  // leaves running false.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        running = lpstat({QStringLiteral("-r")}).contains(QStringLiteral("scheduler is running"));
        return running || cupsd_.state() == QProcess::NotRunning;
      },
      120000));
  if (!running) {
    return QStringLiteral("the scheduler did not come up: ") + QString::fromLocal8Bit(cupsd_.readAll()) +
           logTail();
  }
  bool known = false;
  // Only the exit status counts: lpstat -p fails for a queue the scheduler does not know.
  lpstat({QStringLiteral("-p"), QLatin1String(kQueue)}, &known);
  if (!known) {
    return QStringLiteral("the scheduler did not take the queue: ") + logTail();
  }
  // Read after the scheduler is up; whether the folder existed now decides if the destructor
  // removes it.
  outputFolder_ = cupsPdfOutputFolder();
  outputFolderExisted_ = QFileInfo(outputFolder_).isDir();
  return {};
}

QString PrivateScheduler::writeConfiguration() {
  // The top folder is opened too, or the scheduler's user could not reach the subfolders.
  QFile::setPermissions(folder_->path(), kOpenFolder);
  for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log"}) {
    const QString dir = path(QLatin1String(sub));
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, kOpenFolder)) {
      return QStringLiteral("cannot make ") + dir;
    }
  }
  const QByteArray root = QFile::encodeName(folder_->path());
  // Only the socket, no network port; anyone on it may do anything, so that
  // no password is asked.
  const QByteArray cupsdConf = "Listen " + root +
                               "/cups.sock\n"
                               "Browsing No\n"
                               "WebInterface No\n"
                               "DefaultAuthType None\n"
                               "ErrorPolicy abort-job\n"
                               "LogLevel info\n"
                               "<Policy default>\n"
                               "  <Limit All>\n"
                               "    Order deny,allow\n"
                               "  </Limit>\n"
                               "</Policy>\n";
  // clang-format off
  const QByteArray filesConf = "ServerRoot " + root + "/conf\n"
                               "RequestRoot " + root + "/spool\n"
                               "TempDir " + root + "/spool/tmp\n"
                               "CacheDir " + root + "/cache\n"
                               "StateDir " + root + "/state\n"
                               "ErrorLog " + root + "/log/error_log\n"
                               "AccessLog " + root + "/log/access_log\n"
                               "PageLog " + root + "/log/page_log\n";
  // The queue is written straight into the scheduler's printer list, made the default and set to
  // accept jobs.
  const QByteArray printersConf = QByteArray("<DefaultPrinter ") + kQueue + ">\n"
                                  // clang-format on
                                  "DeviceURI cups-pdf:/\n"
                                  "State Idle\n"
                                  "Accepting Yes\n"
                                  "Shared No\n"
                                  "</DefaultPrinter>\n";
  // cups-pdf writes into the user's own PDF folder, shared with every other
  // run: job numbers of this scheduler's own keep its files apart.
  const QByteArray jobCache =
      "NextJobId " + QByteArray::number(QRandomGenerator::global()->bounded(100000, 2000000000)) + "\n";

  QFile driver(kCupsPdfPpd);
  if (!driver.open(QIODevice::ReadOnly)) {
    return QStringLiteral("cannot read ") + kCupsPdfPpd;
  }
  // Changes go into a copy of the installed driver file; the installed file is only read.
  QByteArray ppd = driver.readAll();
  // The job number leads every file name, so that the test finds its job's
  // PDF; cups-pdf takes both settings from the queue's driver file. Its log
  // goes to our folder, or, where cups-pdf takes no folder from a queue,
  // nowhere.
  ppd.replace("*DefaultLabel: 2", "*DefaultLabel: 1");
  ppd +=
      "\n*OpenUI *Log/Log folder: PickOne\n"
      "*DefaultLog: " +
      root +
      "/log\n"
      "*Log Test/Test: \"\"\n"
      "*CloseUI: *Log\n";

  // The driver file is named after the queue and placed in the ppd folder of the private
  // configuration.
  const QString ppdPath = path(QStringLiteral("conf/ppd/%1.ppd").arg(QLatin1String(kQueue)));
  // The && chain stops at the first file that cannot be written.
  const bool written = writeFile(path(QStringLiteral("conf/cupsd.conf")), cupsdConf) &&
                       writeFile(path(QStringLiteral("conf/cups-files.conf")), filesConf) &&
                       writeFile(path(QStringLiteral("conf/printers.conf")), printersConf) &&
                       writeFile(path(QStringLiteral("cache/job.cache")), jobCache) &&
                       writeFile(ppdPath, ppd);
  return written ? QString() : QStringLiteral("cannot write the scheduler's configuration");
}

// Output is returned even on failure or timeout; only ok tells the caller whether lpstat exited
// normally with code 0 within 30 s.
QString PrivateScheduler::lpstat(const QStringList& arguments, bool* ok) const {
  QProcess process;
  process.start(QStringLiteral("lpstat"), arguments);
  const bool finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                        process.exitCode() == 0;
  if (ok != nullptr) {
    *ok = finished;
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<int> PrivateScheduler::finishedJobs() const {
  const QString listing = lpstat(
      {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), QLatin1String(kQueue)});
  // Matches the start of each listing line, e.g. "hvx_pdf-104233  user ..." gives 104233.
  const QRegularExpression job(QStringLiteral("^%1-(\\d+)\\s").arg(QLatin1String(kQueue)),
                               QRegularExpression::MultilineOption);
  QList<int> ids;
  for (auto it = job.globalMatch(listing); it.hasNext();) {
    ids << it.next().captured(1).toInt();
  }
  return ids;
}

bool PrivateScheduler::waitUntilIdle(std::chrono::seconds limit) const {
  return QTest::qWaitFor(
      [this] {
        bool ok = false;
        const QString waiting = lpstat(
            {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), QLatin1String(kQueue)},
            &ok);
        // A failed lpstat is not taken as an empty queue; the wait goes on until the limit.
        return ok && waiting.trimmed().isEmpty();
      },
      static_cast<int>(std::chrono::milliseconds(limit).count()));
}

QString PrivateScheduler::jobPdf(int job) const {
  const QDir out(outputFolder_);
  // Job 104233 matches "job_104233-*.pdf". When several files match, the first in the listing is
  // taken.
  const QStringList found = out.entryList({QStringLiteral("job_%1-*.pdf").arg(job)}, QDir::Files);
  return found.isEmpty() ? QString() : out.filePath(found.first());
}

QString PrivateScheduler::logTail() const {
  // Before start() made a folder there is no log to read.
  if (!folder_) {
    return {};
  }
  QFile log(path(QStringLiteral("log/error_log")));
  if (!log.open(QIODevice::ReadOnly)) {
    return QStringLiteral("\n(no scheduler log)");
  }
  const QList<QByteArray> lines = log.readAll().split('\n');
  // At most the last 40 pieces: a 100-piece log starts at piece 60. A trailing newline leaves an
  // empty last piece, which counts among the 40.
  const qsizetype from = std::max<qsizetype>(0, lines.size() - 40);
  QString tail = QStringLiteral("\nscheduler log:");
  for (qsizetype i = from; i < lines.size(); ++i) {
    tail += QLatin1Char('\n') + QString::fromLocal8Bit(lines[i]);
  }
  return tail;
}

}  // namespace hvx::test
