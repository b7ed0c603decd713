#pragma once

#include "link/FirmwareFile.h"
#include "link/Replies.h"
#include "storage/DeviceImage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace hvx::test {

class ScriptedPorts;

// The ways a reply can go wrong.
enum class Fault : uint8_t {
  Silence,      // no reply at all
  BadCrc,       // the last CRC byte is wrong
  ShortReply,   // a well-formed frame with half the data (acks: cut after the function byte)
  Exception,    // the function byte with bit 7 set and an exception code
  Late,         // the reply starts lateMs after it should. The controller goes on
                // listening meanwhile, so a retry sent before the late reply is
                // answered too, right after it.
  Gap,          // the reply stops for gapMs in its middle
  StatusReply,  // the status reply goes out in place of the reply asked for
  OtherDevice,  // another device answers instead, in its own name (the next
                // address) with its own data (the bytes inverted)
};

// Gives `fault` to the replies number skip+1 .. skip+count to requests with
// the given function byte (any function when empty). count -1 = for ever.
struct FaultRule {
  Fault fault = Fault::Silence;
  std::optional<uint8_t> function;
  int skip = 0;
  int count = 1;
  int seen = 0;  // matching replies so far
};

// The controller's side of the serial protocol on a pseudo-terminal: the link
// under test opens slavePath(). It answers at address 200 and at its own
// address, keeps a configuration memory and a firmware memory, and paces its
// replies at the wire time of 115200 baud.
//
// Like an RS-485 controller it has one pair of wires: while it transmits it
// hears nothing (a request on the wire meanwhile is lost), and while it only
// works on an answer it keeps listening. Requests it hears are answered in
// order, each after the answers it already owes.
//
// On a pseudo-terminal it runs on a thread of its own, as a real controller
// runs beside the PC: a stall of the test's event loop must not stall the
// controller, or the link would see gaps and late replies that a real line
// never has. Every public function may be called from the test's thread at any
// time; they copy under the one lock.
//
// On a scripted port (the constructor with ScriptedPorts) it keeps the same
// wire schedule in virtual time, on the test's thread: its bytes go out as
// events of the virtual clock, and slavePath() names its scripted device.
class FakeController {
 public:
  static constexpr int64_t kNanosPerByte = 86806;  // 10 bits at 115200 baud

  struct Identity {
    uint16_t deviceType = 321;
    std::array<uint8_t, 2> versionA{0x01, 0x20};
    std::array<uint8_t, 2> versionB{0x02, 0x05};
    uint16_t idWord = 0x1234;
    std::array<uint8_t, 2> versionText{0x01, 0x20};
    // The request asks for eight registers: all sixteen bytes go out, the
    // six after the fields zero. Fewer cut the reply; more pad it.
    int dataBytes = 16;
  };

  struct Live {
    std::array<uint8_t, 6> clock{0x12, 0x34, 0x24, 0x12, 0x20, 0x26};  // h, m, day, month, year
    uint8_t status = 0;
    uint16_t flags = 0;
    ChannelStates channelStates{};
    std::array<uint16_t, 128> words{};
    QByteArray modemText = QByteArray("356938035643809 ");  // 16 characters
  };

  struct Request {
    uint8_t address = 0;
    uint8_t function = 0;
    uint16_t reg = 0;  // register or block address
  };

  struct Commit {
    uint8_t address = 0;
    std::array<uint16_t, 8> words{};
    bool checksumMatches = false;  // words 4, 5 against the fake's own memory
  };

  FakeController();
  explicit FakeController(ScriptedPorts& ports);
  ~FakeController();
  FakeController(const FakeController&) = delete;
  FakeController& operator=(const FakeController&) = delete;

  bool isOpen() const;
  QString slavePath() const { return slavePath_; }

  void setAddress(uint8_t address);
  uint8_t address() const;
  // Devices behind a forwarding controller answer here too.
  void addAnsweringAddress(uint8_t address);
  // The forwarding controller relays the answers of the devices behind it
  // under its own address (setAddress) instead of passing them on as they
  // came, in the devices' names.
  void setRelayUnderOwnAddress(bool relay);

  Identity identity() const;
  void setIdentity(const Identity& identity);
  Live live() const;
  void setLive(const Live& live);
  DeviceImage memory() const;
  void setMemory(const DeviceImage& memory);
  void setMemoryByte(std::size_t index, uint8_t value);
  // A memory with the supported model text and a recognisable pattern.
  void fillMemoryPattern(uint8_t seed);
  static DeviceImage memoryPattern(uint8_t seed);
  FirmwareBytes firmware() const;

  // What the status requests report after a commit: each status for its time
  // in milliseconds, the last one for ever. Default: busy for 500 ms, then ready.
  struct StatusStep {
    uint8_t status = 0;
    int ms = 0;
  };
  void setReadiness(std::vector<StatusStep> steps);
  // After the next commit the controller answers no status request.
  void setSilentAfterCommit(bool silent);

  void addFault(const FaultRule& rule);
  // The rule counts only requests at this register or block address.
  void addFaultAt(uint16_t reg, const FaultRule& rule);
  void clearFaults();
  void setSilent(bool silent);
  void setLateMs(int ms);
  void setGapMs(int ms);
  // Off: replies go out at once, whole. On (default): at wire time.
  void setWirePacing(bool on);
  // With pacing, how long the controller works on a request before its reply
  // starts (after the request's last byte, or after the reply before it).
  void setThinkTimeUs(int us);
  // A block the controller is slow over: the first request with this function
  // at `reg` that it hears takes msPerTry[0] before its reply starts, the
  // second msPerTry[1], and so on; later ones the think time. It works on one
  // request at a time and keeps listening meanwhile: a request heard while it
  // works waits its turn, and every try is answered.
  void setProcessingMs(uint8_t function, uint16_t reg, std::vector<int> msPerTry);
  // A configuration block the controller's memory does not hold: a write to
  // it is acknowledged and not stored, and with `unsteadyReads` every read of
  // it gives other bytes.
  void setFaultyBlock(uint16_t reg, bool unsteadyReads);

  // Another talker on the line: while ms > 0, a byte every ms milliseconds,
  // whatever the controller does (0 stops it).
  void setChatterMs(int ms);

  // The port disappears: the controller stops and the master side closes (a
  // scripted device is removed, and the port that has it open fails).
  void vanish();

  std::vector<Request> requests() const;
  int requestCount(uint8_t function) const;
  std::vector<Commit> commits() const;
  int badFrames() const;
  // Requests that came while the controller was transmitting, and were lost.
  int deafRequests() const;
  // Times the fake's thread was not run in time, as on a loaded machine: it
  // fell behind its wire schedule, or woke later than it asked to, by more
  // than kStallNs. A reply may then have a gap or start late (the request
  // read late), which a real line never does. Without a stall every reply
  // went out on the wire's time.
  static constexpr int64_t kStallNs = 2000000;
  int stalls() const;
  QByteArray clockWritten() const;
  void clearLog();

 private:
  struct Segment {
    int64_t startNs = 0;
    QByteArray bytes;
    int64_t nanosPerByte = 0;
    qsizetype sent = 0;
  };

  // All below run on the controller's thread with the lock held.
  void run(const std::stop_token& stop);
  int64_t nowNs() const;
  int64_t nextWakeNs(int64_t now) const;
  void readInput();
  void parseInput(int64_t arrivalNs);
  void handleRequest(const QByteArray& frame, int64_t arrivalNs);
  bool answersAt(uint8_t address) const;
  QByteArray replyTo(const QByteArray& frame, const Request& request);
  QByteArray readInfoReply(uint8_t address, uint16_t reg);
  QByteArray readRegistersReply(uint8_t address, uint16_t reg, int count);
  QByteArray readBlockReply(uint8_t address, uint16_t reg);
  QByteArray writeBlockReply(const QByteArray& frame, uint8_t address, uint16_t reg);
  QByteArray shortened(const QByteArray& reply) const;
  QByteArray commitReply(const QByteArray& frame, uint8_t address);
  QByteArray clockReply(const QByteArray& frame, uint8_t address);
  uint8_t nextStatus();
  std::optional<Fault> faultFor(const Request& request);
  std::optional<int64_t> processingNs(const Request& request);
  void schedule(const QByteArray& reply, int64_t startNs, std::optional<Fault> fault);
  bool transmittingDuring(int64_t fromNs, int64_t toNs) const;
  int64_t endOfOutputNs() const;
  void writeDue(int64_t now);
  void chatter(int64_t now);
  qsizetype emitBytes(const char* bytes, qsizetype count);
  void closeFds();

  // On a scripted port: the link's bytes come in, and the wire is run by
  // events of the virtual clock (outside the lock: a port hands bytes to the
  // link at once, and the link may answer at once).
  void receiveScripted(const QByteArray& bytes);
  void scheduleWire();
  void runWire();

  mutable std::mutex mutex_;
  int master_ = -1;
  int slave_ = -1;   // held open so the master never sees a hang-up of its own
  int wakeFd_ = -1;  // tells the thread to stop
  QString slavePath_;
  std::unique_ptr<QTemporaryDir> deviceFolder_;  // holds the pty's own name (a link)
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
  QByteArray input_;
  std::deque<Segment> output_;

  uint8_t address_ = 1;
  std::vector<uint8_t> extraAddresses_;
  bool relayUnderOwnAddress_ = false;
  Identity identity_;
  Live live_;
  std::unique_ptr<DeviceImage> memory_;
  std::unique_ptr<FirmwareBytes> firmware_;
  std::vector<StatusStep> readiness_{{1, 500}, {0, 0}};
  bool afterCommit_ = false;
  int64_t commitNs_ = 0;
  bool silentAfterCommit_ = false;

  std::vector<FaultRule> faults_;
  std::vector<std::optional<uint16_t>> faultRegs_;  // beside each rule
  bool silent_ = false;
  bool pacing_ = true;
  int lateMs_ = 40;
  int gapMs_ = 12;
  int64_t thinkUs_ = 300;
  int64_t workDoneNs_ = 0;  // the work on the requests heard so far ends here
  struct SlowBlock {
    uint8_t function = 0;
    uint16_t reg = 0;
    std::vector<int> msPerTry;
    std::size_t heard = 0;
  };
  std::vector<SlowBlock> slowBlocks_;
  std::optional<uint16_t> faultyBlock_;
  bool unsteadyReads_ = false;
  uint8_t unsteadyReadsSoFar_ = 0;
  int64_t chatterNs_ = 0;
  int64_t nextChatterNs_ = 0;

  ScriptedPorts* ports_ = nullptr;  // set on a scripted port
  bool gone_ = false;               // the scripted device vanished
  QByteArray scriptedOut_;          // due bytes not yet handed to the port
  uint64_t wireEvent_ = 0;          // the clock's event that runs the wire next
  int64_t wireEventNs_ = 0;

  std::vector<Request> requests_;
  std::vector<Commit> commits_;
  int badFrames_ = 0;
  int deafRequests_ = 0;
  int stalls_ = 0;
  QByteArray clockWritten_;

  std::jthread thread_;  // last: it stops before anything it uses goes away
};

}  // namespace hvx::test
