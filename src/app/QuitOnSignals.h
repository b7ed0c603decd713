#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <memory>

namespace hvx {

struct StartupWindows;

// Ends the program as the Exit command does, without its questions, when it
// is told to end by a signal: SIGTERM (the desktop session ending, kill),
// SIGHUP (its terminal gone) or SIGINT (Ctrl+C). The port is closed first,
// which removes its lock file; then the windows close and the event loop ends
// with 128 + the signal's number, as a shell reports a program a signal
// ended, so that a session manager or a script sees that it did not end on its
// own; every modal box's loop ends with it (a box's answer is then that of its
// close box: nothing is saved). Left to the signal's default, the process
// would end where it stands and leave the port's lock file to the next user
// of the device.
//
// The signal handler only writes the signal's number into a socket; the
// event loop reads it (the self-pipe pattern), so that the program ends from
// its own thread at a point where Qt may be called.
class QuitOnSignals {
 public:
  // Takes the three signals from now on; made before start-up, so that none
  // is missed. A signal while start-up runs closes its boxes as their close
  // box would (no port is open while one shows), and the program ends once
  // the windows are given. One at a time.
  QuitOnSignals();
  // The handlers that were there before come back.
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

  // A signal ends the program of these windows. When one came during
  // start-up, the program ends now: the port closes, the windows close, and
  // the event loop ends as soon as it runs.
  void endProgramOf(StartupWindows& windows);
  // The signal that ended the program; 0 while none did.
  int received() const { return received_; }
  // What the event loop ends with once a signal ended the program.
  int exitCode() const { return 128 + received_; }

 private:
  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

  void onSignal();
  void endProgram();
  void closeDialogsFromNowOn();

  std::array<int, 2> sockets_{-1, -1};  // [0] the handler writes, [1] the event loop reads
  bool installed_ = false;
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QObject> dialogCloser_;
  StartupWindows* windows_ = nullptr;
  int received_ = 0;
};

}  // namespace hvx
