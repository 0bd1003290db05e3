// What the terminal display costs on the wire: bytes written per frame for the screens the
// programs draw most, through the real writer (the counters), and the time the writer takes.
//
//   open_box / close_box   a message box of 40 x 7 over SPULWERK's empty desk, and its removal
//   unchanged              a frame in which nothing changed: must be 0 bytes
//   table_scroll           the table view moving one line (every row of the table changes),
//                          without and with the terminal's scroll region
//   full_redraw            the whole screen after a resize or a resumption: the desk with a
//                          message box and the table view, each without and with runs of
//                          blanks erased (ECH with bce)
//   blink                  one blink change of a blinking warning line
#include <benchmark/benchmark.h>

#include <string>

#include "pc/terminal_output.h"
#include "pc/video.h"

namespace {

using pc::term::Frame;
using pc::term::FrameWriter;
using pc::term::WriterOptions;

// SPULWERK without a data set: menu bar, the desk of light shade, the help line.
void drawDesk(pc::Video& video) {
  video.writeString(0, 0, 0, std::string(80, ' '), 0x70);
  video.writeString(0, 0, 2, " Datei  Bearbeiten  Suchen  Drucken  Einstellungen", 0x70);
  for (int row = 1; row < 24; ++row) video.writeString(0, row, 0, std::string(80, '\xB0'), 0x07);
  video.writeString(0, 24, 0, std::string(80, ' '), 0x70);
  video.writeString(0, 24, 1, "F1 Hilfe  F10 Men\x81  Alt-X Ende", 0x70);
  video.setCursorShape(0x20, 0x20);
}

void drawMessageBox(pc::Video& video) {
  const int left = 20, top = 9, width = 40, height = 7;
  const std::uint8_t frame = 0x4F;
  video.writeString(0, top, left, "\xC9" + std::string(width - 2, '\xCD') + "\xBB", frame);
  for (int row = top + 1; row < top + height - 1; ++row)
    video.writeString(0, row, left, "\xBA" + std::string(width - 2, ' ') + "\xBA", frame);
  video.writeString(0, top + height - 1, left, "\xC8" + std::string(width - 2, '\xCD') + "\xBC", frame);
  video.writeString(0, top, left + 16, " Achtung ", frame);
  video.writeString(0, top + 2, left + 3, "Der Datensatz wurde nicht gefunden.", frame);
  video.writeString(0, top + 4, left + 15, "   OK   ", 0x70);
}

std::size_t render(FrameWriter& writer, const pc::Video& video, bool blinkVisible = true) {
  std::string out;
  writer.render(pc::term::frameOf(video), blinkVisible, out);
  benchmark::DoNotOptimize(out.data());
  return out.size();
}

WriterOptions optionsFor(const benchmark::State& state) {
  return WriterOptions{state.range(0) != 0, true};
}

// As above; the second argument switches the scroll region and the erasing of blanks on.
WriterOptions optionsWithTerminalFeatures(const benchmark::State& state) {
  WriterOptions options = optionsFor(state);
  options.scrollRegion = options.scrollByCount = options.eraseCharacters = state.range(1) != 0;
  return options;
}

// The table view: 20 rows of records from the first one on, white on black.
void drawTable(pc::Video& video, int first) {
  drawDesk(video);
  for (int row = 3; row < 23; ++row) video.writeString(0, row, 0, std::string(80, ' '), 0x0F);
  const char* titles[] = {"Metropolis", "Das Boot", "Der Himmel \x81" "ber Berlin", "M",
                          "Nosferatu", "Lola rennt", "Die Blechtrommel", "Fitzcarraldo",
                          "Das Cabinet des Dr. Caligari", "Der blaue Engel", "Paris, Texas",
                          "Aguirre", "Heimat", "Die Ehe der Maria Braun", "Stroszek",
                          "Kuhle Wampe", "Berlin Alexanderplatz", "Das Leben der Anderen",
                          "Good Bye, Lenin!", "Der Untergang", "Sonnenallee"};
  const char* genres[] = {"Drama", "Krimi", "Kom\x94" "die", "Science-Fiction", "Horror"};
  for (int i = first; i < first + 20; ++i) {
    std::string line = titles[i];
    line.resize(34, ' ');
    line += genres[i % 5];
    line.resize(52, ' ');
    line += "D/19" + std::to_string(20 + 3 * i) + "  TV  " + std::to_string(80 + i) + "  " +
            std::to_string(1000 + 7 * i);
    video.writeString(0, 3 + i - first, 1, line, 0x0F);
  }
}

void BM_MessageBox(benchmark::State& state) {
  pc::Video desk, box;
  drawDesk(desk);
  drawDesk(box);
  drawMessageBox(box);
  FrameWriter writer(optionsFor(state));
  render(writer, desk);
  std::size_t opened = 0, closed = 0;
  for (auto _ : state) {
    opened = render(writer, box);
    closed = render(writer, desk);
  }
  state.counters["open_box_bytes"] = static_cast<double>(opened);
  state.counters["close_box_bytes"] = static_cast<double>(closed);
}
BENCHMARK(BM_MessageBox)->ArgName("bright")->Arg(1)->Arg(0);

void BM_Unchanged(benchmark::State& state) {
  pc::Video video;
  drawDesk(video);
  drawMessageBox(video);
  FrameWriter writer(optionsFor(state));
  render(writer, video);
  std::size_t bytes = 0;
  for (auto _ : state) bytes += render(writer, video);
  if (bytes != 0) state.SkipWithError("an unchanged frame wrote bytes");
  state.counters["unchanged_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Unchanged)->ArgName("bright")->Arg(1);

// The table view moving down one line: every row of the table changes.
void BM_TableScroll(benchmark::State& state) {
  pc::Video a, b;
  drawTable(a, 0);
  drawTable(b, 1);
  FrameWriter writer(optionsWithTerminalFeatures(state));
  render(writer, a);
  std::size_t down = 0;
  for (auto _ : state) {
    down = render(writer, b);
    render(writer, a);
  }
  state.counters["scroll_bytes"] = static_cast<double>(down);
}
BENCHMARK(BM_TableScroll)->ArgNames({"bright", "scroll_region"})->Args({1, 0})->Args({1, 1});

void fullRedraw(benchmark::State& state, const pc::Video& video) {
  FrameWriter writer(optionsWithTerminalFeatures(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.invalidate();
    bytes = render(writer, video);
  }
  state.counters["redraw_bytes"] = static_cast<double>(bytes);
}

void BM_FullRedraw(benchmark::State& state) {
  pc::Video video;
  drawDesk(video);
  drawMessageBox(video);
  fullRedraw(state, video);
}
BENCHMARK(BM_FullRedraw)->ArgNames({"bright", "erase"})->Args({1, 0})->Args({0, 0})->Args({1, 1});

void BM_FullRedrawTable(benchmark::State& state) {
  pc::Video video;
  drawTable(video, 0);
  fullRedraw(state, video);
}
BENCHMARK(BM_FullRedrawTable)->ArgNames({"bright", "erase"})->Args({1, 0})->Args({1, 1});

void BM_Blink(benchmark::State& state) {
  pc::Video video;
  drawDesk(video);
  video.writeString(0, 24, 0, " Drucker nicht bereit! " + std::string(57, ' '), 0xCF);
  FrameWriter writer(optionsFor(state));
  render(writer, video, true);
  std::size_t change = 0;
  bool visible = true;
  for (auto _ : state) {
    visible = !visible;
    change = render(writer, video, visible);
  }
  state.counters["blink_bytes"] = static_cast<double>(change);
}
BENCHMARK(BM_Blink)->ArgName("bright")->Arg(1);

}  // namespace
