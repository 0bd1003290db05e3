#include "pc/printer_port.h"

#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/printer_backends.h"

namespace pc {

namespace {
// Code page 437 to UTF-8 for a spooler of today. Bytes below 80h stay as they are, so that the
// line ends (CR LF) and any control byte reach the printer unchanged.
std::string cp437BytesToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80)
      out.push_back(c);
    else
      appendUtf8(out, cp437ToUnicode(b));
  }
  return out;
}
}  // namespace

PrinterPort::PrinterPort(Machine& machine) : machine_(machine) {}
PrinterPort::~PrinterPort() = default;

void PrinterPort::connect(const std::string& setting, const std::string& charset) {
  backend_.reset();
  if (setting.empty()) return;
  std::string note;
  backend_ = makePrinterBackend(setting, note);
  if (!note.empty()) notes_.push_back(note);
  if (!backend_) return;
  if (charset == "cp437")
    charset_ = PrinterCharset::Cp437;
  else if (charset == "utf-8")
    charset_ = PrinterCharset::Utf8;
  else
    charset_ = backend_->defaultCharset();
}

void PrinterPort::connect(std::unique_ptr<PrinterBackend> backend, PrinterCharset charset) {
  backend_ = std::move(backend);
  charset_ = charset;
}

int PrinterPort::timeOutMs() const { return machine_.bios.lpt1TimeOut * printer::kTimeOutUnitMs; }

std::uint8_t PrinterPort::readStatus() {
  return backend_ ? backend_->status() : printer::kNoPrinterStatus;
}

std::uint8_t PrinterPort::initialise() {
  if (backend_) backend_->initialise();
  return readStatus();
}

int PrinterPort::write(std::string_view bytes) {
  PrinterSend sent{printer::kWriteFault, false};
  if (backend_) {
    if (charset_ == PrinterCharset::Utf8)
      sent = backend_->send(cp437BytesToUtf8(bytes), timeOutMs());
    else
      sent = backend_->send(bytes, timeOutMs());
  }
  // A printer that does not take the bytes makes the BIOS wait out its time-out first.
  machine_.delay(sent.error != printer::kWriteOk && !sent.waited ? timeOutMs() : 0);
  return sent.error;
}

int PrinterPort::endJob() {
  const int result = backend_ ? backend_->endJob(timeOutMs()) : printer::kWriteOk;
  machine_.delay(0);
  return result;
}

void PrinterPort::switchSimulatedPrinter(PrinterState state) {
  if (backend_) backend_->switchState(state);
}

std::vector<std::string> PrinterPort::takeNotes() {
  std::vector<std::string> out = std::move(notes_);
  notes_.clear();
  if (backend_) {
    for (std::string& note : backend_->notes) out.push_back(std::move(note));
    backend_->notes.clear();
  }
  return out;
}

}  // namespace pc
