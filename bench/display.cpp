// What the terminal display costs on the wire: bytes written per frame for the screens the
// programs draw most, through the real writer (the counters), and the time the writer takes.
//
//   open_box / close_box   a message box of 40 x 7 over SPULWERK's empty desk, and its removal
//   unchanged              a frame in which nothing changed: must be 0 bytes
//   table_scroll           the table view moving one line (every row of the table changes)
//   full_redraw            the whole screen after a resize or a resumption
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

// The table view: 20 rows of records; moving down one line scrolls them all.
void BM_TableScroll(benchmark::State& state) {
  pc::Video a, b;
  for (pc::Video* v : {&a, &b}) {
    drawDesk(*v);
    for (int row = 3; row < 23; ++row) v->writeString(0, row, 0, std::string(80, ' '), 0x0F);
  }
  const char* titles[] = {"Metropolis", "Das Boot", "Der Himmel \x81" "ber Berlin", "M",
                          "Nosferatu", "Lola rennt", "Die Blechtrommel", "Fitzcarraldo",
                          "Das Cabinet des Dr. Caligari", "Der blaue Engel", "Paris, Texas",
                          "Aguirre", "Heimat", "Die Ehe der Maria Braun", "Stroszek",
                          "Kuhle Wampe", "Berlin Alexanderplatz", "Das Leben der Anderen",
                          "Good Bye, Lenin!", "Der Untergang", "Sonnenallee"};
  const char* genres[] = {"Drama", "Krimi", "Kom\x94" "die", "Science-Fiction", "Horror"};
  for (int i = 0; i < 21; ++i) {
    std::string line = titles[i];
    line.resize(34, ' ');
    line += genres[i % 5];
    line.resize(52, ' ');
    line += "D/19" + std::to_string(20 + 3 * i) + "  TV  " + std::to_string(80 + i) + "  " +
            std::to_string(1000 + 7 * i);
    if (i < 20) a.writeString(0, 3 + i, 1, line, 0x0F);
    if (i > 0) b.writeString(0, 2 + i, 1, line, 0x0F);
  }
  FrameWriter writer(optionsFor(state));
  render(writer, a);
  std::size_t down = 0;
  for (auto _ : state) {
    down = render(writer, b);
    render(writer, a);
  }
  state.counters["scroll_bytes"] = static_cast<double>(down);
}
BENCHMARK(BM_TableScroll)->ArgName("bright")->Arg(1);

void BM_FullRedraw(benchmark::State& state) {
  pc::Video video;
  drawDesk(video);
  drawMessageBox(video);
  FrameWriter writer(optionsFor(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.invalidate();
    bytes = render(writer, video);
  }
  state.counters["redraw_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRedraw)->ArgName("bright")->Arg(1)->Arg(0);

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
