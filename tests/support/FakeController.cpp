/*
 * Simulates a serial controller answering Modbus-style frames for tests, either on a
 * pseudo-terminal served by a thread of its own or on a scripted port driven by a virtual clock.
 * Incoming bytes pile up in input_, are cut into frames by requestLength, checked by CRC, logged,
 * and answered by replyTo from the device memory, firmware, identity and live values. Faults,
 * processing times and readiness steps set from the test's thread change or delay these replies.
 * Replies become timed Segments in output_, which writeDue emits at wire speed when pacing is on,
 * while requests heard during transmission are counted as deaf. Settings, logs and queues are
 * shared between threads under mutex_, and vanish() stops the thread, drops the scripted device
 * and closes the descriptors.
 */
#include "support/FakeController.h"

#include "link/Crc16.h"
#include "link/RequestFrames.h"
#include "support/ScriptedPort.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>

namespace hvx::test {

namespace {

constexpr int64_t kNanosPerMilli = 1000000;
constexpr int64_t kBurstNs = 500000;  // the wire is fed in bursts this far apart
// What nextWakeNs reports when no reply is queued; run() still caps every wait at kHeartbeatNs.
constexpr int64_t kIdleNs = 20 * kNanosPerMilli;
// On a pseudo-terminal the thread wakes at least this often, so that a wake
// held up by the system shows (see run()).
constexpr int64_t kHeartbeatNs = kNanosPerMilli;
// Standard Modbus exception codes: illegal function, illegal data address and slave device
// failure.
constexpr uint8_t kIllegalFunction = 0x01;
constexpr uint8_t kIllegalAddress = 0x02;
constexpr uint8_t kDeviceFailure = 0x04;

// Casting to uint8_t keeps bytes of 0x80 and above from turning negative through a signed char.
uint8_t at(const QByteArray& frame, qsizetype i) { return static_cast<uint8_t>(frame[i]); }

QByteArray head(uint8_t address, uint8_t function) {
  QByteArray out;
  out.append(static_cast<char>(address));
  out.append(static_cast<char>(function));
  return out;
}

// Frame layout is address, function, byte count, data, CRC; 16 data bytes give a 21-byte reply.
QByteArray dataReply(uint8_t address, uint8_t function, const QByteArray& data) {
  QByteArray out = head(address, function);
  out.append(static_cast<char>(data.size()));
  out += data;
  appendCrc(out);
  return out;
}

// An exception reply is five bytes: address, function with the exception bit set, code, and the
// two CRC bytes.
QByteArray exceptionReply(uint8_t address, uint8_t function, uint8_t code) {
  QByteArray out = head(address, static_cast<uint8_t>(function | fn::ExceptionBit));
  out.append(static_cast<char>(code));
  appendCrc(out);
  return out;
}

// Block writes, commits and the clock are answered with the first six bytes of
// the request, as Modbus writes are.
QByteArray echoReply(const QByteArray& request, uint8_t address) {
  // The six bytes are address, function and four header bytes; the address is overwritten so the
  // echo carries the address replyTo chose rather than the one in the request.
  QByteArray out = request.left(6);
  out[0] = static_cast<char>(address);
  appendCrc(out);
  return out;
}

// High byte first, as Modbus registers are sent.
void appendWord(QByteArray& data, uint16_t word) {
  data.append(static_cast<char>(word >> 8));
  data.append(static_cast<char>(word & 0xFF));
}

bool isDataFunction(uint8_t function) {
  return function == fn::ReadRegisters || function == fn::ReadInfo || function == fn::ReadBlock;
}

// Length of the request that starts the buffer: 0 = not known yet, -1 = no
// request starts like this.
qsizetype requestLength(const QByteArray& input) {
  // Read requests have a fixed 8 bytes: address, function, register, count, CRC. Write-type
  // requests carry a byte count at index 6, so their length is 7 header bytes, the data and 2 CRC
  // bytes, e.g. 16 data bytes give 25.
  if (input.size() < 2) {
    return 0;
  }
  const uint8_t function = at(input, 1);
  if (isDataFunction(function)) {
    return 8;
  }
  if (function == fn::WriteRegisters || function == fn::Commit || (function & 0xF0) == fn::WriteBlockBase) {
    // Until byte 6 has arrived the length cannot be known, so 0 tells parseInput to wait for more
    // input.
    return input.size() < 7 ? 0 : 7 + at(input, 6) + 2;
  }
  // Any other function byte cannot start a request, and parseInput then discards the whole buffer.
  return -1;
}

}  // namespace

// Memory starts zeroed and firmware starts filled with 0xFF; any failure to set up the
// pseudo-terminal leaves master_ at -1, so isOpen() reports false.
FakeController::FakeController()
    : memory_(std::make_unique<DeviceImage>()), firmware_(std::make_unique<FirmwareBytes>()) {
  memory_->fill(0);
  firmware_->fill(0xFF);
  // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  std::array<char, 128> name{};
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::ptsname_r(master_, name.data(), name.size()) != 0) {
    // Returning here starts no thread, so vanish() finds nothing joinable and only closes
    // descriptors.
    closeFds();
    return;
  }
  slavePath_ = QString::fromLocal8Bit(name.data());
  // The link opens the terminal under a name of the test's own. The serial
  // port names its lock file after the path it opens ("LCK..pts_3" for
  // /dev/pts/3): another user's lock left in the shared lock folder for the
  // same pty number, which this user may not remove, would refuse the port.
  // A name in a folder of our own gives a lock file nobody else has.
  deviceFolder_ = std::make_unique<QTemporaryDir>();
  const QString ownName = deviceFolder_->filePath(QStringLiteral("ttyFake"));
  // If the temporary folder or the link fails, slavePath_ stays the plain pts path.
  if (deviceFolder_->isValid() && QFile::link(slavePath_, ownName)) {
    slavePath_ = ownName;
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Raw from the start: an echo would send our replies back to ourselves.
  slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave_ >= 0) {
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
      ::cfmakeraw(&tio);
      ::tcsetattr(slave_, TCSANOW, &tio);
    }
  }
  // vanish() writes to this eventfd to break run() out of ppoll at once.
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK);
  // The thread starts last, after every descriptor it reads under mutex_ has been set.
  thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

// On a scripted port there is no thread and no descriptor: ports_ being non-null switches nowNs to
// the virtual clock and emitBytes to scriptedOut_, and bytes from the link arrive through
// receiveScripted.
FakeController::FakeController(ScriptedPorts& ports)
    : memory_(std::make_unique<DeviceImage>()), firmware_(std::make_unique<FirmwareBytes>()) {
  memory_->fill(0);
  firmware_->fill(0xFF);
  ports_ = &ports;
  slavePath_ = ports.addDevice([this](const QByteArray& bytes) { receiveScripted(bytes); });
}

FakeController::~FakeController() { vanish(); }

// The stop is requested and the eventfd written before joining, so ppoll returns with the wake
// descriptor readable and run() returns; joining first keeps the thread from using descriptors
// that closeFds then closes.
void FakeController::vanish() {
  if (thread_.joinable()) {
    thread_.request_stop();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
  }
  // gone_ makes the scripted teardown happen once, so calling vanish() again, e.g. from the
  // destructor, does not remove the device twice.
  if (ports_ != nullptr && !gone_) {
    ports_->clock().cancel(wireEvent_);
    wireEvent_ = 0;
    ports_->removeDevice(slavePath_);
  }
  const std::lock_guard lock(mutex_);
  gone_ = true;
  // Queued reply bytes are dropped, and gone_ makes receiveScripted and scheduleWire ignore later
  // calls.
  output_.clear();
  closeFds();
}

void FakeController::closeFds() {
  // Each descriptor is reset to -1 after closing, so a second call closes nothing.
  for (int* fd : {&master_, &slave_, &wakeFd_}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
}

bool FakeController::isOpen() const {
  const std::lock_guard lock(mutex_);
  // A scripted fake is open until vanish(); a pseudo-terminal fake is open while its master
  // descriptor is valid.
  return ports_ != nullptr ? !gone_ : master_ >= 0;
}

// --- Settings and log, from the test's thread ---------------------------------

void FakeController::setAddress(uint8_t address) {
  const std::lock_guard lock(mutex_);
  address_ = address;
}

uint8_t FakeController::address() const {
  const std::lock_guard lock(mutex_);
  return address_;
}

// Requests addressed to any added address are answered as well; adding one twice has no further
// effect on answersAt.
void FakeController::addAnsweringAddress(uint8_t address) {
  const std::lock_guard lock(mutex_);
  extraAddresses_.push_back(address);
}

// With relay on, replyTo answers requests sent to other accepted addresses under address_.
void FakeController::setRelayUnderOwnAddress(bool relay) {
  const std::lock_guard lock(mutex_);
  relayUnderOwnAddress_ = relay;
}

FakeController::Identity FakeController::identity() const {
  const std::lock_guard lock(mutex_);
  return identity_;
}

void FakeController::setIdentity(const Identity& identity) {
  const std::lock_guard lock(mutex_);
  identity_ = identity;
}

FakeController::Live FakeController::live() const {
  const std::lock_guard lock(mutex_);
  return live_;
}

void FakeController::setLive(const Live& live) {
  const std::lock_guard lock(mutex_);
  live_ = live;
}

DeviceImage FakeController::memory() const {
  const std::lock_guard lock(mutex_);
  return *memory_;
}

void FakeController::setMemory(const DeviceImage& memory) {
  const std::lock_guard lock(mutex_);
  *memory_ = memory;
}

void FakeController::setMemoryByte(std::size_t index, uint8_t value) {
  const std::lock_guard lock(mutex_);
  // at() throws std::out_of_range for an index past the image.
  memory_->at(index) = value;
}

FirmwareBytes FakeController::firmware() const {
  const std::lock_guard lock(mutex_);
  return *firmware_;
}

// After a commit nextStatus walks through these steps by elapsed time; see nextStatus.
void FakeController::setReadiness(std::vector<StatusStep> steps) {
  const std::lock_guard lock(mutex_);
  readiness_ = std::move(steps);
}

// When set, every commit appends a rule that silences ReadInfo requests on any register.
void FakeController::setSilentAfterCommit(bool silent) {
  const std::lock_guard lock(mutex_);
  silentAfterCommit_ = silent;
}

void FakeController::addFault(const FaultRule& rule) {
  const std::lock_guard lock(mutex_);
  faults_.push_back(rule);
  // faultRegs_ runs parallel to faults_ and must keep the same length, since faultFor indexes
  // both; an empty entry matches any register.
  faultRegs_.emplace_back();
}

void FakeController::addFaultAt(uint16_t reg, const FaultRule& rule) {
  const std::lock_guard lock(mutex_);
  faults_.push_back(rule);
  faultRegs_.emplace_back(reg);
}

void FakeController::clearFaults() {
  const std::lock_guard lock(mutex_);
  faults_.clear();
  faultRegs_.clear();
}

void FakeController::setSilent(bool silent) {
  const std::lock_guard lock(mutex_);
  silent_ = silent;
}

void FakeController::setLateMs(int ms) {
  const std::lock_guard lock(mutex_);
  lateMs_ = ms;
}

void FakeController::setGapMs(int ms) {
  const std::lock_guard lock(mutex_);
  gapMs_ = ms;
}

void FakeController::setThinkTimeUs(int us) {
  const std::lock_guard lock(mutex_);
  thinkUs_ = us;
}

void FakeController::setProcessingMs(uint8_t function, uint16_t reg, std::vector<int> msPerTry) {
  const std::lock_guard lock(mutex_);
  // The heard count starts at 0. With msPerTry {300, 0}, the first matching request takes 300 ms,
  // the second 0 ms, and later ones fall back to the think time.
  slowBlocks_.push_back({function, reg, std::move(msPerTry), 0});
}

void FakeController::setFaultyBlock(uint16_t reg, bool unsteadyReads) {
  const std::lock_guard lock(mutex_);
  // Config writes to this register are acknowledged but not stored; with unsteadyReads every read
  // of it returns a different first byte.
  faultyBlock_ = reg;
  unsteadyReads_ = unsteadyReads;
}

void FakeController::setChatterMs(int ms) {
  {
    const std::lock_guard lock(mutex_);
    // A value of 0 or less switches the noise off; otherwise the first noise byte is due at once.
    chatterNs_ = static_cast<int64_t>(ms) * kNanosPerMilli;
    nextChatterNs_ = nowNs();
  }
  // Called after the lock is released because scheduleWire takes mutex_ itself.
  scheduleWire();
}

void FakeController::setWirePacing(bool on) {
  const std::lock_guard lock(mutex_);
  // Without pacing a reply is written whole as soon as it starts and the think time counts as
  // zero.
  pacing_ = on;
}

std::vector<FakeController::Request> FakeController::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<FakeController::Commit> FakeController::commits() const {
  const std::lock_guard lock(mutex_);
  return commits_;
}

int FakeController::badFrames() const {
  const std::lock_guard lock(mutex_);
  return badFrames_;
}

int FakeController::deafRequests() const {
  const std::lock_guard lock(mutex_);
  return deafRequests_;
}

int FakeController::stalls() const {
  const std::lock_guard lock(mutex_);
  return stalls_;
}

QByteArray FakeController::clockWritten() const {
  const std::lock_guard lock(mutex_);
  return clockWritten_;
}

void FakeController::fillMemoryPattern(uint8_t seed) {
  const std::lock_guard lock(mutex_);
  *memory_ = memoryPattern(seed);
}

// For seed 0, byte 0 is 0 and byte 256 is 1 (1792 wraps to 0, plus 256 >> 8); the i >> 8 term
// shifts each 256-byte stretch so blocks do not repeat.
DeviceImage FakeController::memoryPattern(uint8_t seed) {
  DeviceImage m;
  for (std::size_t i = 0; i < m.size(); ++i) {
    m[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
  }
  // "KT7000" with its byte pairs swapped.
  const char model[] = "TK0700";
  for (std::size_t i = 0; i < 6; ++i) {
    m[Img_ModelId + i] = static_cast<uint8_t>(model[i]);
  }
  return m;
}

int FakeController::requestCount(uint8_t function) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [function](const Request& r) { return r.function == function; }));
}

// Only the log is cleared; faults, slow blocks, readiness steps and clockWritten_ stay as they
// are.
void FakeController::clearLog() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
  commits_.clear();
  badFrames_ = 0;
  deafRequests_ = 0;
  stalls_ = 0;
}

// --- The controller's thread ------------------------------------------------

void FakeController::run(const std::stop_token& stop) {
  // A real controller is hardware of its own that no load on the PC delays.
  // Where the system allows it, the fake's thread preempts ordinary work so
  // that a busy machine does not turn a clean line into a stalling one; it
  // sleeps in ppoll between bytes, so it takes little. Refused: it runs as
  // any thread, and stalls() tells the tests.
  sched_param param{};
  // The lowest real-time FIFO priority; if the system refuses it the thread simply runs at normal
  // priority.
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  [[maybe_unused]] const int refused = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
  // The descriptors are copied once: vanish() joins this thread before closing them, so they
  // remain valid for the whole loop.
  int master = -1;
  int wake = -1;
  {
    const std::lock_guard lock(mutex_);
    master = master_;
    wake = wakeFd_;
  }
  // Each turn emits the bytes now due and any noise byte, then sleeps until the next byte, never
  // longer than the heartbeat, and no later than the next noise byte.
  while (!stop.stop_requested()) {
    int64_t waitNs = kIdleNs;
    int64_t wakeByNs = 0;
    {
      const std::lock_guard lock(mutex_);
      const int64_t now = nowNs();
      writeDue(now);
      chatter(now);
      // Example: a segment due to start in 5 ms gives a 1 ms wait, because the heartbeat caps it.
      waitNs = std::min(nextWakeNs(now), kHeartbeatNs);
      if (chatterNs_ > 0) {
        waitNs = std::clamp<int64_t>(nextChatterNs_ - now, 0, waitNs);
      }
      wakeByNs = now + waitNs;
    }
    std::array<pollfd, 2> fds{{{master, POLLIN, 0}, {wake, POLLIN, 0}}};
    const timespec timeout{static_cast<time_t>(waitNs / 1000000000), static_cast<long>(waitNs % 1000000000)};
    // A timeout returns 0 and an interrupted call returns -1; the loop treats both as nothing to
    // read.
    const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
    // A request that comes while the thread waits for a processor is read,
    // and answered, late: the link sees a late reply where a real controller
    // gives none. The wait never runs longer than the heartbeat, so a thread
    // held up past its wake by more than kStallNs was held up, and the reply
    // to a request read now may be late by as much.
    if (nowNs() - wakeByNs > kStallNs) {
      const std::lock_guard lock(mutex_);
      ++stalls_;
    }
    if (ready <= 0) {
      continue;
    }
    // The wake descriptor is checked first, so a stop exits even when input is waiting.
    if ((fds[1].revents & POLLIN) != 0) {
      return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      const std::lock_guard lock(mutex_);
      readInput();
    }
  }
}

int64_t FakeController::nowNs() const {
  if (ports_ != nullptr) {
    return ports_->clock().nowNs();
  }
  // epoch_ is subtracted so times start near zero when the fake is made.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - epoch_)
      .count();
}

// Every byte read in one drain gets the same arrival time, taken before the first read.
void FakeController::readInput() {
  const int64_t arrivalNs = nowNs();
  std::array<char, 512> buffer{};
  for (;;) {
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n <= 0) {
      break;
    }
    input_.append(buffer.data(), static_cast<qsizetype>(n));
  }
  parseInput(arrivalNs);
}

// Several requests in one buffer are handled in turn. A frame with an unknown function or a bad
// CRC counts as one bad frame and discards everything buffered after it too.
void FakeController::parseInput(int64_t arrivalNs) {
  for (;;) {
    const qsizetype length = requestLength(input_);
    if (length < 0) {
      ++badFrames_;
      input_.clear();
      return;
    }
    if (length == 0 || input_.size() < length) {
      return;
    }
    const QByteArray frame = input_.left(length);
    input_.remove(0, length);
    // The Modbus CRC computed over a frame including its own correct CRC gives 0.
    if (crc16Modbus(frame) != 0) {
      ++badFrames_;
      input_.clear();
      return;
    }
    handleRequest(frame, arrivalNs);
  }
}

bool FakeController::answersAt(uint8_t address) const {
  return address == Default_Address || address == address_ ||
         std::find(extraAddresses_.begin(), extraAddresses_.end(), address) != extraAddresses_.end();
}

// Every framed request is logged, even one then ignored as deaf, misaddressed or silenced.
void FakeController::handleRequest(const QByteArray& frame, int64_t arrivalNs) {
  Request request;
  request.address = at(frame, 0);
  request.function = at(frame, 1);
  request.reg = static_cast<uint16_t>(at(frame, 2) * 256 + at(frame, 3));
  requests_.push_back(request);
  // The pseudo-terminal hands the request over at once; on the wire its last
  // byte comes frame.size() byte times later.
  const int64_t receivedNs = arrivalNs + (pacing_ ? frame.size() * kNanosPerByte : 0);
  // Half duplex: while it talks the controller hears nothing.
  if (transmittingDuring(arrivalNs, receivedNs)) {
    ++deafRequests_;
    return;
  }
  // A request for another address or while silent gets no reply, but it still occupies no work
  // time.
  if (!answersAt(request.address) || silent_) {
    return;
  }
  // faultFor is consulted before the reply is built, so matching rules count this request whatever
  // happens next.
  const std::optional<Fault> fault = faultFor(request);
  if (fault == Fault::Silence) {
    return;
  }
  QByteArray reply = replyTo(frame, request);
  if (reply.isEmpty()) {
    return;
  }
  if (fault == Fault::StatusReply) {
    // The reply is swapped for a status block reply, as if the controller answered the wrong
    // question.
    reply = readInfoReply(request.address == Default_Address ? address_ : request.address, 0x2000);
  } else if (fault == Fault::OtherDevice) {
    // The CRC is dropped, the address raised by one and, for data replies, every data byte
    // inverted; a fresh CRC makes it a valid frame from the wrong device.
    reply.chop(2);
    reply[0] = static_cast<char>(at(reply, 0) + 1);
    for (qsizetype i = 3; i < reply.size() && isDataFunction(request.function); ++i) {
      reply[i] = static_cast<char>(~at(reply, i));
    }
    appendCrc(reply);
  } else if (fault == Fault::Exception) {
    reply = exceptionReply(at(reply, 0), request.function, kDeviceFailure);
  } else if (fault == Fault::BadCrc) {
    // Flipping bits in the last CRC byte makes the frame fail its check on the link.
    reply[reply.size() - 1] = static_cast<char>(at(reply, reply.size() - 1) ^ 0x5A);
  } else if (fault == Fault::ShortReply) {
    reply = shortened(reply);
  }
  const int64_t thinkNs = pacing_ ? thinkUs_ * 1000 : 0;
  // One request at a time: work on this one starts when the work before it
  // is done.
  int64_t startNs = std::max(receivedNs, workDoneNs_) + processingNs(request).value_or(thinkNs);
  workDoneNs_ = startNs;
  if (fault == Fault::Late) {
    startNs += lateMs_ * kNanosPerMilli;
  }
  // Answers go out in the order their requests came.
  if (!output_.empty()) {
    // A queued reply still going out pushes this one past its last byte plus the think time.
    startNs = std::max(startNs, endOfOutputNs() + thinkNs);
  }
  schedule(reply, startNs, fault);
}

// The scripted time of this try at a slow block, counting the tries heard.
std::optional<int64_t> FakeController::processingNs(const Request& request) {
  for (SlowBlock& slow : slowBlocks_) {
    if (slow.function == request.function && slow.reg == request.reg) {
      // heard counts every matching try, including those past the end of msPerTry.
      const std::size_t attempt = slow.heard++;
      if (attempt < slow.msPerTry.size()) {
        return slow.msPerTry[attempt] * kNanosPerMilli;
      }
    }
  }
  return std::nullopt;
}

QByteArray FakeController::replyTo(const QByteArray& frame, const Request& request) {
  // A request to the default address, or relayed under the fake's own address, is answered as
  // address_; others are answered under the address they used.
  const bool relayed = relayUnderOwnAddress_ && request.address != address_;
  const uint8_t address = request.address == Default_Address || relayed ? address_ : request.address;
  const uint8_t function = request.function;
  if (function == fn::ReadInfo) {
    return readInfoReply(address, request.reg);
  }
  if (function == fn::ReadRegisters) {
    // The register count comes from bytes 4 and 5 of the request.
    return readRegistersReply(address, request.reg, at(frame, 4) * 256 + at(frame, 5));
  }
  if (function == fn::ReadBlock) {
    return readBlockReply(address, request.reg);
  }
  if ((function & 0xF0) == fn::WriteBlockBase) {
    return writeBlockReply(frame, address, request.reg);
  }
  if (function == fn::Commit) {
    return commitReply(frame, address);
  }
  if (function == fn::WriteRegisters) {
    return clockReply(frame, address);
  }
  return exceptionReply(address, function, kIllegalFunction);
}

QByteArray FakeController::readInfoReply(uint8_t address, uint16_t reg) {
  QByteArray data;
  if (reg == 0x0000) {
    appendWord(data, identity_.deviceType);
    data.append(static_cast<char>(identity_.versionA[0]));
    data.append(static_cast<char>(identity_.versionA[1]));
    data.append(static_cast<char>(identity_.versionB[0]));
    data.append(static_cast<char>(identity_.versionB[1]));
    appendWord(data, identity_.idWord);
    data.append(static_cast<char>(identity_.versionText[0]));
    data.append(static_cast<char>(identity_.versionText[1]));
    // The identity data is cut or zero-padded to dataBytes, e.g. 12 adds two zero bytes and 8
    // drops the last two; a negative size gives empty data.
    data = data.leftJustified(std::max(0, identity_.dataBytes), '\0', true);
    // Identification always names the controller's own address.
    return dataReply(address_, fn::ReadInfo, data);
  }
  if (reg == 0x2000) {
    // Sixteen bytes, zero except the clock bytes at 0, 1 and 4 to 7, the status at 9 and the flags
    // at 14 and 15.
    data = QByteArray(16, '\0');
    data[0] = static_cast<char>(live_.clock[0]);
    data[1] = static_cast<char>(live_.clock[1]);
    data[4] = static_cast<char>(live_.clock[2]);
    data[5] = static_cast<char>(live_.clock[3]);
    data[6] = static_cast<char>(live_.clock[4]);
    data[7] = static_cast<char>(live_.clock[5]);
    data[9] = static_cast<char>(nextStatus());
    data[14] = static_cast<char>(live_.flags >> 8);
    data[15] = static_cast<char>(live_.flags & 0xFF);
    return dataReply(address, fn::ReadInfo, data);
  }
  if (reg == 0x3000) {
    // The text is cut or padded with spaces to 16 bytes and sent with each byte pair swapped, so
    // "AB" goes out as "BA".
    const QByteArray text = live_.modemText.leftJustified(16, ' ', true);
    for (int i = 0; i < 16; i += 2) {
      data.append(text[i + 1]);
      data.append(text[i]);
    }
    return dataReply(address, fn::ReadInfo, data);
  }
  return exceptionReply(address, fn::ReadInfo, kIllegalAddress);
}

QByteArray FakeController::readRegistersReply(uint8_t address, uint16_t reg, int count) {
  QByteArray data;
  if (reg == 0x0000 && count == 8) {
    for (const uint8_t b : live_.channelStates) {
      data.append(static_cast<char>(b));
    }
    return dataReply(address, fn::ReadRegisters, data);
  }
  // Only 16-word reads inside 0x0100..0x017F are served: 0x0170 is the last start that fits, and
  // 0x0171 gets an exception.
  if (reg >= 0x0100 && reg + count <= 0x0180 && count == 16) {
    for (int i = 0; i < count; ++i) {
      appendWord(data, live_.words[static_cast<std::size_t>(reg - 0x0100 + i)]);
    }
    return dataReply(address, fn::ReadRegisters, data);
  }
  return exceptionReply(address, fn::ReadRegisters, kIllegalAddress);
}

QByteArray FakeController::readBlockReply(uint8_t address, uint16_t reg) {
  // The block must lie wholly inside the configuration image.
  if (reg + kBlockSize > kConfigImageBytes) {
    return exceptionReply(address, fn::ReadBlock, kIllegalAddress);
  }
  QByteArray data(reinterpret_cast<const char*>(memory_->data() + reg), kBlockSize);
  if (faultyBlock_ == reg && unsteadyReads_) {
    // The XOR value grows with every read, 1 on the first and 2 on the second, so no two reads
    // agree.
    data[0] = static_cast<char>(data[0] ^ ++unsteadyReadsSoFar_);
  }
  return dataReply(address, fn::ReadBlock, data);
}

QByteArray FakeController::writeBlockReply(const QByteArray& frame, uint8_t address, uint16_t reg) {
  const uint8_t function = at(frame, 1);
  // Only the configuration and firmware block writes are accepted among the write-block functions.
  const bool firmware = function == fn::writeBlock(Blk_Firmware);
  if (function != fn::writeBlock(Blk_Config) && !firmware) {
    return exceptionReply(address, function, kIllegalFunction);
  }
  const int limit = firmware ? kFirmwareImageBytes : kConfigImageBytes;
  // The byte count must be exactly one block, and the block must fit in the image it targets.
  if (at(frame, 6) != kBlockSize || reg + kBlockSize > limit) {
    return exceptionReply(address, function, kIllegalAddress);
  }
  if (firmware || faultyBlock_ != reg) {
    uint8_t* target = firmware ? firmware_->data() : memory_->data();
    std::copy(frame.begin() + 7, frame.begin() + 7 + kBlockSize, target + reg);
  }
  return echoReply(frame, address);
}

QByteArray FakeController::commitReply(const QByteArray& frame, uint8_t address) {
  // A commit carries 16 data bytes, read below as big-endian words.
  if (at(frame, 6) != 16) {
    return exceptionReply(address, fn::Commit, kIllegalAddress);
  }
  Commit commit;
  commit.address = at(frame, 0);
  for (std::size_t i = 0; i < commit.words.size(); ++i) {
    commit.words[i] = static_cast<uint16_t>(at(frame, 7 + 2 * static_cast<qsizetype>(i)) * 256 +
                                            at(frame, 8 + 2 * static_cast<qsizetype>(i)));
  }
  // Words 3 and 4 hold the checksum, high word first; word 5 being 0x0016 selects the firmware
  // image for the comparison.
  const uint32_t sent = (static_cast<uint32_t>(commit.words[3]) << 16) | commit.words[4];
  const bool firmware = commit.words[5] == 0x0016;
  const uint32_t own = firmware ? ImageChecksum(*firmware_) : ImageChecksum(*memory_);
  commit.checksumMatches = sent == own;
  commits_.push_back(commit);
  // Each commit restarts the readiness timeline that nextStatus measures from.
  afterCommit_ = true;
  commitNs_ = nowNs();
  if (silentAfterCommit_) {
    faults_.push_back({Fault::Silence, fn::ReadInfo, 0, -1, 0});
    faultRegs_.emplace_back();
  }
  return echoReply(frame, address);
}

QByteArray FakeController::clockReply(const QByteArray& frame, uint8_t address) {
  // The clock can only be written as 8 bytes at register 0x2000; anything else is an illegal
  // address.
  if (at(frame, 2) != 0x20 || at(frame, 3) != 0x00 || at(frame, 6) != 8) {
    return exceptionReply(address, fn::WriteRegisters, kIllegalAddress);
  }
  clockWritten_ = frame.mid(7, 8);
  return echoReply(frame, address);
}

// Example: steps {A 100 ms, B 200 ms, C} give A up to 100 ms after the commit, B up to 300 ms,
// then C; the last step's time is never used.
uint8_t FakeController::nextStatus() {
  if (!afterCommit_ || readiness_.empty()) {
    return live_.status;
  }
  int64_t left = nowNs() - commitNs_;
  for (std::size_t i = 0; i + 1 < readiness_.size(); ++i) {
    left -= readiness_[i].ms * kNanosPerMilli;
    if (left < 0) {
      return readiness_[i].status;
    }
  }
  return readiness_.back().status;
}

// Every rule matching the function and register counts the request; the first rule whose window
// covers it wins. With skip 2 and count 1 only the third matching request is hit; a negative count
// hits every request from skip on.
std::optional<Fault> FakeController::faultFor(const Request& request) {
  std::optional<Fault> chosen;
  for (std::size_t i = 0; i < faults_.size(); ++i) {
    FaultRule& rule = faults_[i];
    const std::optional<uint16_t> reg = faultRegs_[i];
    if ((rule.function && *rule.function != request.function) || (reg && *reg != request.reg)) {
      continue;
    }
    const int index = rule.seen++;
    const bool inRange = index >= rule.skip && (rule.count < 0 || index < rule.skip + rule.count);
    if (inRange && !chosen) {
      chosen = rule.fault;
    }
  }
  return chosen;
}

QByteArray FakeController::shortened(const QByteArray& reply) const {
  const uint8_t function = at(reply, 1);
  // Non-data replies and data replies under 6 bytes are cut to 3 bytes with no CRC.
  if (!isDataFunction(function) || reply.size() < 6) {
    return reply.left(3);
  }
  // Example: 16 data bytes become 8, under a fresh byte count and CRC, so the frame checks out but
  // is short.
  const int count = at(reply, 2) / 2;
  return dataReply(at(reply, 0), function, reply.mid(3, count));
}

void FakeController::schedule(const QByteArray& reply, int64_t startNs, std::optional<Fault> fault) {
  const int64_t perByte = pacing_ ? kNanosPerByte : 0;
  // With a Gap the reply is split in two segments, the second starting after the first half's wire
  // time plus gapMs_.
  if (fault == Fault::Gap) {
    const qsizetype half = reply.size() / 2;
    output_.push_back({startNs, reply.left(half), perByte, 0});
    output_.push_back({startNs + half * perByte + gapMs_ * kNanosPerMilli, reply.mid(half), perByte, 0});
  } else {
    output_.push_back({startNs, reply, perByte, 0});
  }
  // Called at once so that unpaced replies go out now on a pseudo-terminal; on a scripted port
  // they only reach scriptedOut_ until runWire sends them.
  writeDue(nowNs());
}

// True when a segment's span from its start to the end of its last byte overlaps the given
// interval.
bool FakeController::transmittingDuring(int64_t fromNs, int64_t toNs) const {
  return std::any_of(output_.begin(), output_.end(), [&](const Segment& s) {
    const int64_t endNs = s.startNs + static_cast<int64_t>(s.bytes.size()) * s.nanosPerByte;
    return s.startNs <= toNs && endNs > fromNs;
  });
}

int64_t FakeController::endOfOutputNs() const {
  int64_t end = 0;
  for (const Segment& s : output_) {
    end = std::max<int64_t>(end, s.startNs + s.bytes.size() * s.nanosPerByte);
  }
  return end;
}

// The wire: every byte whose time has come goes out.
void FakeController::writeDue(int64_t now) {
  while (!output_.empty()) {
    Segment& s = output_.front();
    qsizetype due = 0;
    if (now >= s.startNs) {
      due = s.nanosPerByte > 0 ? std::min<qsizetype>(s.bytes.size(), (now - s.startNs) / s.nanosPerByte + 1)
                               : s.bytes.size();
    }
    if (due > s.sent) {
      const int64_t dueNs = s.startNs + s.sent * s.nanosPerByte;
      // Bytes going out more than kStallNs after their time count as a stall.
      if (s.nanosPerByte > 0 && now - dueNs > kStallNs) {
        ++stalls_;
      }
      const qsizetype n = emitBytes(s.bytes.constData() + s.sent, due - s.sent);
      if (n > 0) {
        s.sent += n;
      }
    }
    if (s.sent < s.bytes.size()) {
      return;
    }
    output_.pop_front();
  }
}

// The other talker's byte, when its time has come. It goes onto the line
// beside the controller's own output, as a second device's would.
void FakeController::chatter(int64_t now) {
  // The next noise byte is timed from when this one went out, not from when it was due.
  if (chatterNs_ <= 0 || now < nextChatterNs_) {
    return;
  }
  const char noise = 0x55;
  emitBytes(&noise, 1);
  nextChatterNs_ = now + chatterNs_;
}

qsizetype FakeController::emitBytes(const char* bytes, qsizetype count) {
  if (ports_ != nullptr) {
    scriptedOut_.append(bytes, count);
    return count;
  }
  // On the non-blocking master this may write fewer bytes or return -1, and writeDue only advances
  // by what was written.
  return ::write(master_, bytes, static_cast<size_t>(count));
}

// --- On a scripted port, in virtual time ---------------------------------------

void FakeController::receiveScripted(const QByteArray& bytes) {
  {
    const std::lock_guard lock(mutex_);
    // After vanish() bytes from the link are ignored.
    if (gone_) {
      return;
    }
    input_.append(bytes);
    // Parsed under the lock; scheduleWire runs after the lock is released because it takes the
    // lock itself.
    parseInput(nowNs());
  }
  scheduleWire();
}

// The wire runs when its next byte is due (bytes already due: now), and for
// the other talker's next byte.
void FakeController::scheduleWire() {
  if (ports_ == nullptr) {
    return;
  }
  // At most one clock event is kept, and it is only ever moved earlier.
  int64_t at = -1;
  {
    const std::lock_guard lock(mutex_);
    if (gone_) {
      return;
    }
    const int64_t now = nowNs();
    if (!scriptedOut_.isEmpty()) {
      at = now;
    } else if (!output_.empty()) {
      at = now + nextWakeNs(now);
    }
    if (chatterNs_ > 0) {
      at = at < 0 ? nextChatterNs_ : std::min(at, nextChatterNs_);
    }
  }
  if (at < 0) {
    return;
  }
  VirtualClock& clock = ports_->clock();
  if (wireEvent_ != 0) {
    // Example: an event pending at 5 ms is kept for a need at 7 ms, since runWire reschedules
    // after it runs; a need at 3 ms cancels and replaces it.
    if (wireEventNs_ <= at) {
      return;
    }
    clock.cancel(wireEvent_);
  }
  wireEventNs_ = at;
  wireEvent_ = clock.schedule(at, [this] { runWire(); });
}

void FakeController::runWire() {
  // Cleared first so that scheduleWire at the end of this call can set up the next event.
  wireEvent_ = 0;
  QByteArray out;
  {
    const std::lock_guard lock(mutex_);
    const int64_t now = nowNs();
    writeDue(now);
    chatter(now);
    out = std::exchange(scriptedOut_, QByteArray());
  }
  // The collected bytes are sent after the lock is released.
  ports_->send(slavePath_, out);
  scheduleWire();
}

// Until the next byte is due; paced bytes go out in bursts.
int64_t FakeController::nextWakeNs(int64_t now) const {
  if (output_.empty()) {
    return kIdleNs;
  }
  const Segment& s = output_.front();
  if (now < s.startNs) {
    // Before a segment starts the wait runs to its start.
    return s.startNs - now;
  }
  const int64_t next = s.startNs + s.sent * s.nanosPerByte - now;
  // Once started, the wait runs to the next unsent byte but no less than kBurstNs, so paced bytes
  // leave in small bursts rather than one wake per byte.
  return std::max(next, kBurstNs);
}

}  // namespace hvx::test
