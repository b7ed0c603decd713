#include "app/QuitOnSignals.h"

#include "app/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>

#include <atomic>
#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace hvx {

namespace {

// Where the handler writes. A signal handler reaches nothing but what is
// global and may make only async-signal-safe calls; a lock-free atomic and
// write() are both.
std::atomic<int> signalSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void writeSignalNumber(int signal) {
  const int savedErrno = errno;
  const int socket = signalSocket.load();
  if (socket >= 0) {
    const auto number = static_cast<unsigned char>(signal);
    // A full socket already holds a signal to act on: this one may go.
    [[maybe_unused]] const ssize_t written = ::write(socket, &number, 1);
  }
  errno = savedErrno;
}

// Closes a dialog as its close box would, from its own event loop.
void closeLater(QDialog* dialog) {
  QMetaObject::invokeMethod(
      dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
}

// Closes every dialog that shows, once it shows.
class DialogCloser final : public QObject {
 public:
  DialogCloser() { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QDialog*>(watched)) {
        closeLater(dialog);
      }
    }
    return false;
  }
};

}  // namespace

QuitOnSignals::QuitOnSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_.data()) != 0) {
    // Without the socket the signals keep their default: the program still
    // ends, as it did before it took them.
    sockets_ = {-1, -1};
    return;
  }
  int none = -1;
  if (!signalSocket.compare_exchange_strong(none, sockets_[0])) {
    return;  // another one has the signals
  }
  installed_ = true;
  struct sigaction action {};
  action.sa_handler = writeSignalNumber;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls of the event loop go on as if nothing happened.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &previous_[i]);
  }
  notifier_ = std::make_unique<QSocketNotifier>(sockets_[1], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { onSignal(); });
}

QuitOnSignals::~QuitOnSignals() {
  notifier_.reset();
  dialogCloser_.reset();
  if (installed_) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    signalSocket.store(-1);
  }
  for (const int socket : sockets_) {
    if (socket >= 0) {
      ::close(socket);
    }
  }
}

void QuitOnSignals::endProgramOf(StartupWindows& windows) {
  windows_ = &windows;
  if (received_ != 0) {
    endProgram();
    // exit() acts on a running event loop only: the one about to run.
    const int code = exitCode();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
  }
}

void QuitOnSignals::onSignal() {
  const bool ending = received_ != 0;
  unsigned char number = 0;
  while (::read(sockets_[1], &number, 1) == 1) {
    if (received_ == 0) {
      received_ = number;
    }
  }
  if (ending || received_ == 0) {
    return;  // a second signal while the program ends changes nothing
  }
  if (windows_ == nullptr) {
    // Start-up runs a box's loop: it is to come to its end, where
    // endProgramOf ends the program.
    closeDialogsFromNowOn();
    return;
  }
  endProgram();
  // Every event loop ends, a modal box's included, and a box opened after
  // this returns at once.
  QCoreApplication::exit(exitCode());
}

void QuitOnSignals::endProgram() {
  // The port first: its lock file is what the next program to open the
  // device, or this one started again, runs into. While a transfer runs the
  // link refuses; the port then closes with the link, right after the loop.
  windows_->link->closePort();
  windows_->main->endWithoutQuestions();
}

void QuitOnSignals::closeDialogsFromNowOn() {
  if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    closeLater(open);
  }
  dialogCloser_ = std::make_unique<DialogCloser>();
}

}  // namespace hvx
