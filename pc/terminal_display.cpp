#include "pc/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "pc/cp437.h"
#include "pc/machine.h"

namespace pc {

namespace {

constexpr std::uint64_t kBlinkMs = 457;      // 32 frames at 70 Hz
constexpr int kTickMs = 55;                  // one timer tick
constexpr std::uint64_t kMinFrameMs = 16;    // frames faster than this are merged
constexpr std::uint64_t kAnswerGraceMs = 250;  // how long the end waits for the terminal's answers

constexpr char kQueries[] = "\x1b[?u\x1b[c";  // kitty keyboard flags, then device attributes
constexpr char kKittyPush[] = "\x1b[>1u";
constexpr char kKittyPop[] = "\x1b[<u";
constexpr char kModifyOtherKeysOn[] = "\x1b[>4;1m";
constexpr char kModifyOtherKeysOff[] = "\x1b[>4m";
constexpr char kMetaSendsEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kMetaSendsEscapeBack[] = "\x1b[?1036r";
constexpr char kBelowScreen[] = "\x1b[25H\r\n";

}  // namespace

bool TerminalDisplay::blinkVisibleAt(std::uint64_t ms) { return (ms / kBlinkMs) % 2 == 0; }

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(const MachineSettings& settings,
                                                       std::string& error) {
  std::unique_ptr<term::TtySession> tty = term::TtySession::open(error);
  if (!tty) return nullptr;
  term::TerminalCaps caps = term::lookUpTerminalCaps(tty->fd());
  if (const std::uint8_t erase = tty->eraseCharacter(); erase == 8 || erase == 0x7F)
    caps.eraseByte = erase;
  if (!caps.cursorAddressing) {  // a dumb terminal would show the escape sequences as text
    error = "TERM=" + caps.name + " cannot place the cursor";
    return nullptr;
  }
  std::unique_ptr<TerminalDisplay> display(
      new TerminalDisplay(std::move(tty), std::move(caps), settings.escapeDelayMs,
                          !settings.screenToPath.empty()));
  display->updateModes();
  display->tty_->write(std::string(kMetaSendsEscapeOn) + kQueries);
  display->checkSize();
  return display;
}

TerminalDisplay::TerminalDisplay(std::unique_ptr<term::TtySession> tty, term::TerminalCaps caps,
                                 int escapeDelayMs, bool handOverScreen)
    : tty_(std::move(tty)),
      caps_(std::move(caps)),
      parser_(term::InputConfig{caps_.keys, caps_.backspaceByte, caps_.eraseByte, escapeDelayMs}),
      writer_(term::WriterOptions{caps_.brightForegrounds(), caps_.cursorStyle, caps_.scrollRegion,
                                  caps_.scrollByCount, caps_.eraseCharacters}),
      start_(std::chrono::steady_clock::now()),
      handOverScreen_(handOverScreen) {}

TerminalDisplay::~TerminalDisplay() {
  if (finished_) return;
  finished_ = true;
  if (gone_)
    tty_->abandon();
  else
    handBack(nullptr);
}

std::uint64_t TerminalDisplay::nowMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

void TerminalDisplay::updateModes() {
  std::string setup = kMetaSendsEscapeOn;
  std::string restore = kMetaSendsEscapeBack;
  if (kitty_) {
    setup += kKittyPush;
    restore = kKittyPop + restore;
  }
  if (modifyOtherKeys_) {
    setup += kModifyOtherKeysOn;
    restore = kModifyOtherKeysOff + restore;
  }
  // CAN first: it ends any sequence a frame interrupted by a signal left half written.
  restore = "\x18\x1b[0m" + restore;
  // A frame cut short inside a scroll would leave its region set: reset, the cursor kept.
  if (caps_.scrollRegion) restore += "\x1b" "7\x1b[r\x1b" "8";
  if (caps_.cursorStyle) restore += "\x1b[0 q";
  restore += "\x1b[?25h";
  tty_->setModes(setup, restore);
}

void TerminalDisplay::checkSize() {
  int columns = 0, rows = 0;
  if (!tty_->size(columns, rows)) {  // a terminal that does not say: take it as large enough
    if (tooSmall_) redraw_ = true;
    tooSmall_ = false;
    return;
  }
  const bool small = columns < kColumns || rows < kRows;
  if (small && (!tooSmall_ || columns != columns_ || rows != rows_)) noticeDue_ = true;
  if (small || tooSmall_) {
    writer_.invalidate();
    redraw_ = true;
  }
  tooSmall_ = small;
  columns_ = columns;
  rows_ = rows;
  // The user's screen (and a teletype stream on it) stays until the program draws.
  if (framed_) showNotice();
}

void TerminalDisplay::showNotice() {
  if (!tooSmall_ || !noticeDue_) return;
  noticeDue_ = false;
  std::string notice = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  notice += "Das Terminal ist zu klein (" + std::to_string(columns_) + " \u00d7 " +
            std::to_string(rows_) + ").\r\n";
  notice += "N\u00f6tig sind mindestens 80 \u00d7 25 Zeichen;\r\n";
  notice += "das Bild kommt zur\u00fcck, sobald es gro\u00df genug ist.";
  tty_->write(notice);
  framed_ = true;
}

void TerminalDisplay::takeTerminalRequests() {
  const bool resumed = tty_->takeResumed();
  const bool resized = tty_->takeResized();
  if (!resumed && !resized) return;
  writer_.invalidate();
  redraw_ = true;
  checkSize();
}

void TerminalDisplay::teletype(const Video& video, std::string_view text,
                               std::uint64_t changesBefore) {
  if (framed_ || gone_ || changesBefore != streamedChange_) return;
  std::string out;
  for (const unsigned char ch : text) {
    switch (ch) {
      case '\r':
        out += '\r';
        streamColumn_ = 0;
        continue;
      case '\n':  // raw mode: down only, as the PC's line feed
        out += '\n';
        continue;
      case 7:  // rung by the machine already
        continue;
      case 8:
        if (streamColumn_ > 0) {
          out += '\b';
          --streamColumn_;
        }
        continue;
      default:
        break;
    }
    appendUtf8(out, cp437ToUnicode(ch));
    // The PC's cursor goes to the next line after column 80; the terminal's would wait there.
    if (++streamColumn_ == kColumns) {
      out += "\r\n";
      streamColumn_ = 0;
    }
  }
  tty_->write(out);
  streamed_ = true;
  streamedChange_ = video.changeCount();
}

bool TerminalDisplay::onlyStreamed(const Video& video) const {
  return streamed_ && !framed_ && video.changeCount() == streamedChange_;
}

void TerminalDisplay::screenAlreadyShown(const Video& video) {
  framed_ = true;
  if (tooSmall_) return;  // the picture was not shown whole; the first frame draws it all
  writer_.assumeShown(term::frameOf(video), blinkVisibleAt(nowMs()));
}

void TerminalDisplay::show(Machine& machine, bool now, bool last) {
  if (gone_ || onlyStreamed(machine.video)) return;
  takeTerminalRequests();
  if (tooSmall_) {
    showNotice();
    return;
  }
  const Video& video = machine.video;
  const std::uint64_t t = nowMs();
  // The last frame stays on the terminal after the program: blinking cells in the phase that
  // shows them, or a blinking message would be lost half the time.
  const bool blink = last || blinkVisibleAt(t);
  const bool changed = redraw_ || last || video.changeCount() != shownChange_ ||
                       (shownHasBlink_ && blink != shownBlinkVisible_);
  if (!changed || (!now && !redraw_ && t - lastFrameMs_ < kMinFrameMs)) return;
  const term::Frame frame = term::frameOf(video);
  std::string out;
  writer_.render(frame, blink, out);
  if (!out.empty()) tty_->write(out);
  framed_ = true;
  redraw_ = false;
  shownChange_ = video.changeCount();
  shownBlinkVisible_ = blink;
  shownHasBlink_ = frame.hasBlinkingCells();
  lastFrameMs_ = t;
}

int TerminalDisplay::waitLimitMs() const {
  const std::uint64_t t = nowMs();
  std::uint64_t limit = kTickMs;
  if (shownHasBlink_) limit = std::min(limit, kBlinkMs - t % kBlinkMs);
  if (const auto deadline = parser_.deadline())
    limit = std::min(limit, *deadline > t ? *deadline - t : 0);
  return static_cast<int>(limit);
}

void TerminalDisplay::pump(Machine* machine, int timeoutMs) {
  std::vector<term::InputEvent> events;
  if (!hungUp_) {
    pollfd fds[2] = {{tty_->fd(), POLLIN, 0}, {tty_->wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    bool lost = false;
    if (ready > 0) {
      if (fds[1].revents != 0) tty_->drainWake();
      if (fds[0].revents & POLLIN) {
        char buffer[4096];
        const ssize_t n = ::read(tty_->fd(), buffer, sizeof buffer);
        if (n > 0)
          parser_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), nowMs(), events);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
          lost = true;  // end-of-file or EIO: the terminal hung up
      } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        lost = true;
      }
    }
    if (lost || tty_->hungUp()) {
      hungUp_ = true;
      // SIGHUP alone (kill -HUP) may leave the terminal in place: then it is handed back.
      gone_ = lost || tty_->gone();
    }
  }
  // A resize that came with the keys counts first: keys typed while the too-small notice
  // hides the screen wait for it to come back.
  takeTerminalRequests();
  parser_.expire(nowMs(), events);
  handle(machine, events);
  if (machine == nullptr) return;
  // Every change is on disk already: the program ends as it would on its own.
  if (hungUp_) machine->halt(kHangUpExitCode);
  deliverTypedAhead(*machine);
}

void TerminalDisplay::handle(Machine* machine, const std::vector<term::InputEvent>& events) {
  for (const term::InputEvent& e : events) {
    switch (e.kind) {
      case term::InputEvent::Kind::Key: {
        if (const int sig = term::signalFor(e.key)) {
          ::raise(sig);
          break;
        }
        const auto key = term::toPcKeystroke(e.key);
        if (!key || machine == nullptr) break;
        if (typedAhead_.size() < kTypeAheadLimit)
          typedAhead_.push_back(*key);
        else
          bell();  // as the BIOS beeps at a full buffer
        break;
      }
      case term::InputEvent::Kind::KittyFlags:
        if (probing_ && !kitty_) {
          kitty_ = true;
          // The way back is registered before the mode goes on, so a signal in between still
          // finds it (undoing a mode that is not on yet is harmless).
          updateModes();
          tty_->write(kKittyPush);
        }
        break;
      case term::InputEvent::Kind::DeviceAttributes:
        if (probing_) {
          probing_ = false;
          if (!kitty_ && !caps_.linuxConsole) {
            modifyOtherKeys_ = true;
            updateModes();
            tty_->write(kModifyOtherKeysOn);
          }
        }
        break;
    }
  }
}

void TerminalDisplay::poll(Machine& machine, PollReason reason) {
  pump(&machine, 0);
  show(machine, reason != PollReason::Test && reason != PollReason::Other);
}

void TerminalDisplay::deliverTypedAhead(Machine& machine) {
  while (!typedAhead_.empty() && !tooSmall_ &&
         machine.keyboardBuffer().size() < KeyboardBuffer::kCapacity) {
    const Keystroke key = typedAhead_.front();
    typedAhead_.pop_front();
    machine.deliverKeystroke(key);
  }
}

void TerminalDisplay::waitForInput(Machine& machine) {
  show(machine, true);
  deliverTypedAhead(machine);
  if (!machine.keyboardBuffer().empty()) return;
  pump(&machine, waitLimitMs());
}

void TerminalDisplay::delay(Machine& machine, int ms) {
  show(machine, true);
  const std::uint64_t end = nowMs() + static_cast<std::uint64_t>(std::max(ms, 0));
  for (std::uint64_t t = nowMs(); t < end; t = nowMs()) {
    pump(&machine, static_cast<int>(std::min<std::uint64_t>(
                       static_cast<std::uint64_t>(std::max(waitLimitMs(), 1)), end - t)));
    show(machine, false);
  }
}

void TerminalDisplay::bell() { tty_->write("\a"); }

void TerminalDisplay::finish(Machine& machine, int) {
  if (finished_) return;
  finished_ = true;
  if (gone_) {
    tty_->abandon();
    return;
  }
  show(machine, true, true);
  const term::Frame last = term::frameOf(machine.video);
  handBack(&last);
}

void TerminalDisplay::handBack(const term::Frame* last) {
  // Answers still on their way would reach the shell as garbage: give the terminal a moment.
  const std::uint64_t until = nowMs() + kAnswerGraceMs;
  for (std::uint64_t t = nowMs(); probing_ && !hungUp_ && t < until; t = nowMs())
    pump(nullptr, static_cast<int>(until - t));
  // A screen handed over to the next program stays exactly as it is: a line feed below a
  // picture as tall as the terminal would scroll it. Without a frame the terminal's cursor is
  // where the shell or the teletype stream left it, which is where the prompt belongs.
  const bool handedOver = last != nullptr && handOverScreen_;
  if (framed_ && !handedOver && (last == nullptr || !last->cursorShown() || tooSmall_))
    tty_->write(kBelowScreen);
  tty_->end();
}

std::unique_ptr<Display> makeTerminalDisplay(const MachineSettings& settings) {
  std::string error;
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::open(settings, error);
  if (!display) {
    std::fprintf(stderr,
                 "No terminal for the display (%s): the program runs headless, without a "
                 "screen or keyboard.\n",
                 error.c_str());
    return nullptr;
  }
  return display;
}

}  // namespace pc
