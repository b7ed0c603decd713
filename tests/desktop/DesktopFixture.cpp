#include "DesktopFixture.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "storage/ProjectFile.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace hvx::test {

namespace {

// xdotool returns once the X server has the events; a few seconds is far
// more than it ever needs, and a cap keeps a stuck server from hanging the run.
constexpr int kXdotoolMs = 15000;

// Counts the input the application receives, so that settle() can tell when
// it has stopped coming.
class InputCounter : public QObject {
 public:
  InputCounter() { qApp->installEventFilter(this); }
  ~InputCounter() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: ++count; break;
      default: break;
    }
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

QPoint XInput::screenPoint(QWidget* widget, std::optional<QPoint> at) {
  const QPoint local = at.value_or(widget->rect().center());
  const QPoint global = widget->mapToGlobal(local);
  // Qt's coordinates are device-independent; the server counts pixels.
  const qreal ratio = widget->screen() != nullptr ? widget->screen()->devicePixelRatio() : 1.0;
  return QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
}

void XInput::run(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(kXdotoolMs) || xdotool.exitStatus() != QProcess::NormalExit ||
      xdotool.exitCode() != 0) {
    ADD_FAILURE() << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString()
                  << " failed: " << xdotool.readAllStandardError().toStdString();
    xdotool.kill();
    xdotool.waitForFinished(kXdotoolMs);
  }
}

void XInput::moveTo(QWidget* widget, std::optional<QPoint> at) {
  const QPoint p = screenPoint(widget, at);
  // Not xdotool's --sync: it waits for a motion, and there is none when the
  // pointer stands there already.
  run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
  const qreal ratio = widget->screen() != nullptr ? widget->screen()->devicePixelRatio() : 1.0;
  const auto arrived = [&] {
    const QPoint now = QCursor::pos();
    return QPoint(qRound(now.x() * ratio), qRound(now.y() * ratio)) == p;
  };
  if (!QTest::qWaitFor(arrived, kXdotoolMs)) {
    ADD_FAILURE() << "the pointer did not reach " << p.x() << ", " << p.y();
  }
}

void XInput::click(QWidget* widget, std::optional<QPoint> at) {
  moveTo(widget, at);
  run({QStringLiteral("click"), QStringLiteral("1")});
}

void XInput::wheel(int notches) {
  const QString button = notches > 0 ? QStringLiteral("4") : QStringLiteral("5");
  run({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
       QStringLiteral("--delay"), QStringLiteral("50"), button});
}

void XInput::key(const QString& keys) {
  run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
      keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

void XInput::minimise(QWidget* window) {
  // What a minimise button does: the ICCCM request to the window manager.
  run({QStringLiteral("windowminimize"), QString::number(window->window()->winId())});
}

void XInput::type(const QString& text) {
  run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// ---------------------------------------------------------------------------
// The program on the desktop
// ---------------------------------------------------------------------------

DesktopTest::DesktopTest() : ProjectFixture(QDateTime(QDate(2026, 1, 12), QTime(8, 30))) {
  context.programFolder = programFolder();
}

DesktopTest::~DesktopTest() = default;

void DesktopTest::SetUp() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X server: run through tests/desktop/run_on_xvfb.sh";
  }
  // No controller: the port does not open, which start-up says once.
  settings.set(QStringLiteral("ComPortDevice1"), lockFolder.path() + QStringLiteral("/no-such-port"));
  dialogs.answer(msg::Ok);
  instance = std::make_unique<SingleInstance>(lockFolder.path() + QStringLiteral("/hvx.lock"));
  windows = Main(context, *instance, {});
  ASSERT_TRUE(windows);
  main = windows->main.get();
  options = windows->options.get();
  tools = windows->tools.get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 20000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(options, 20000));
  settle();
}

void DesktopTest::TearDown() {
  settle();
  windows.reset();
  EXPECT_TRUE(dialogs.allAnswersUsed());
}

bool DesktopTest::waitUntil(const std::function<bool()>& condition, const char* what, int ms) {
  if (QTest::qWaitFor(condition, ms)) {
    return true;
  }
  ADD_FAILURE() << "waited " << ms << " ms in vain for: " << what;
  return false;
}

void DesktopTest::settle() {
  // Quiet for 300 ms: no input, no focus or activation change. A loaded
  // machine stretches this, it does not break it; 20 s caps it.
  constexpr int kQuietMs = 300;
  constexpr int kCapMs = 20000;
  const InputCounter counter;
  QElapsedTimer quiet;
  quiet.start();
  int seen = counter.count;
  static_cast<void>(QTest::qWaitFor(
      [&] {
        (void)QCursor::pos();  // a round trip: what the server sent before is on its way in
        if (counter.count != seen) {
          seen = counter.count;
          quiet.restart();
        }
        return quiet.elapsed() >= kQuietMs;
      },
      kCapMs));
}

void DesktopTest::activateByClick(QWidget* w, QPoint at) {
  x.click(w, at);
  ASSERT_TRUE(waitUntil([w] { return w->isActiveWindow(); }, "the clicked window is active"));
  settle();
}

void DesktopTest::workInMainWindow() {
  // The row label "A" left of tile A1: a click there changes nothing.
  QWidget* tile = main->Image1(0);
  const QPoint label = tile->mapTo(main, QPoint(-tile->width() / 2 - 4, tile->height() / 2));
  activateByClick(main, label);
}

Project DesktopTest::saveAndReadBack() {
  const QString path = lockFolder.path() + QStringLiteral("/saved.x16");
  dialogs.file(path);
  EXPECT_TRUE(main->SaveDialog());
  Project fresh;
  NewProject_Defaults(fresh, context.clock);
  Project loaded;
  EXPECT_TRUE(LoadProjectFile(path, fresh, loaded, settings).ok());
  return loaded;
}

}  // namespace hvx::test
