// The help viewer: loading SPULWERK.HLP and showing its pages screen by screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/tui_fixture.h"
#include "tui/boxes.h"

namespace {

using tui_test::Shot;
using tui_test::Tui;
using tui_test::WorkDir;

// Writes small help files into a work directory, loads them and checks the text on the screen at
// each key wait. A file is raw text in which this byte begins a marker line and a page follows it;
// loading puts the whole file on the emulated heap and finds the markers, and showHelp then shows
// a page by its number, counted from 1. Esc leaves the viewer, and another key goes on to the next
// screen of the same page or back to its first. The later tests cover sizes, memory and loading
// errors.
const std::string kMarker = "\xF8";
const std::string kCrLf = "\r\n";
// Columns 8 to 72 and rows 5 to 21. The frame takes columns 6 and 74 and rows 4 and 22, so columns
// 7 and 73 stay blank as margins.
constexpr int kTextLeft = 8, kTextTop = 5, kTextRows = 17, kTextWidth = 65;

// A help file: a preamble, then one page per entry, each after its marker line, and a
// closing marker.
std::string helpFile(const std::vector<std::string>& pages) {
  // Text before the first marker belongs to no page, so it must not appear on any screen.
  std::string file = "Vorspann, nie gezeigt" + kCrLf;
  for (std::size_t i = 0; i < pages.size(); ++i)
    file += kMarker + " Seite " + std::to_string(i + 1) + kCrLf + pages[i];
  // The closing marker ends the last page, but is itself counted: three entries give a pageCount
  // of 4.
  return file + kMarker + " Ende" + kCrLf;
}

// Both ends are included. Numbers below 10 get a leading zero, so lines up to 99 are equally long.
std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "Zeile " + std::string(i < 10 ? "0" : "") + std::to_string(i) + kCrLf;
  return s;
}

// The 17 rows of the text area, right-trimmed.
std::vector<std::string> textArea(const Shot& s) {
  std::vector<std::string> rows;
  for (int r = kTextTop; r < kTextTop + kTextRows; ++r) {
    std::string row = s.text(kTextLeft, r, kTextWidth);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and compares equal to "".
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

class HelpViewerTest : public ::testing::Test {
 protected:
  // Set up before the test body runs and destroyed after it, so the directory outlives each Tui
  // built there.
  WorkDir dir;
};

TEST_F(HelpViewerTest, LoadsPagesAndChargesTheHeap) {
  const std::string file = helpFile({"Eins" + kCrLf, "Zwei" + kCrLf, "Drei" + kCrLf});
  dir.write("spulwerk.hlp", file);  // found whatever the case on disk
  Tui t("");
  const std::uint32_t freeBefore = t.machine.heap.freeBytes();
  EXPECT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  EXPECT_EQ(t.help.pageCount(), 4);  // the closing marker counts as a page of its own
  EXPECT_TRUE(t.help.loaded());
  // The charge is exactly the file's size, with nothing added for the table of pages.
  EXPECT_EQ(freeBefore - t.machine.heap.freeBytes(), file.size());
  EXPECT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));  // loading again replaces the block
  EXPECT_EQ(freeBefore - t.machine.heap.freeBytes(), file.size());
  t.help.release();
  EXPECT_EQ(t.machine.heap.freeBytes(), freeBefore);
  EXPECT_FALSE(t.help.loaded());
  // A successful load shows no box and waits for no key.
  EXPECT_TRUE(t.shots.empty());
}

TEST_F(HelpViewerTest, ViewerWindowHelpLineAndPageText) {
  dir.write("SPULWERK.HLP", helpFile({"Erste Zeile" + kCrLf + "Zweite Zeile" + kCrLf}));
  Tui t("<Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.paintBackground();
  const Shot before = t.now();
  t.help.showHelp(1);
  ASSERT_EQ(t.shots.size(), 1u);
  const Shot& s = t.shots[0];
  EXPECT_EQ(s.text(6, 4, 1), "╔");
  EXPECT_EQ(s.text(74, 4, 1), "╗");
  EXPECT_EQ(s.text(6, 22, 1), "╚");
  EXPECT_EQ(s.text(74, 22, 1), "╝");
  EXPECT_EQ(s.text(30, 4, 20), " Hilfe von Spulwerk ");  // 6 + 68 div 2 - 20 div 2
  EXPECT_EQ(s.attr(6, 4), 0x70);
  EXPECT_EQ(s.row(25), tui_test::row80(" Hilfe  │  ESC Hilfe beenden   Taste Nächste Seite"));
  const auto area = textArea(s);
  EXPECT_EQ(area[0], "Erste Zeile");
  EXPECT_EQ(area[1], "Zweite Zeile");
  EXPECT_EQ(area[2], "");
  EXPECT_EQ(s.attr(kTextLeft, kTextTop), 0x70);
  // The margin between the frame in column 6 and the text from column 8.
  EXPECT_EQ(s.text(7, 5, 1), " ");
  EXPECT_FALSE(s.contains("Vorspann"));
  // The rest of a marker line is a label for whoever edits the file; the page starts on the line
  // after it.
  EXPECT_FALSE(s.contains("Seite 1"));
  EXPECT_EQ(s.cell(5, 10), Tui::painted(5, 10));
  EXPECT_EQ(s.cell(75, 10), Tui::painted(75, 10));
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

TEST_F(HelpViewerTest, LongPageScrollsAndTheNextKeyStartsItAgain) {
  dir.write("SPULWERK.HLP", helpFile({lines(1, 30), "Seite zwei" + kCrLf}));
  // The x does not lead on to page 2: this page has no screen break, so it is shown from its start
  // again and both shots must look the same.
  Tui t("x <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.paintBackground();
  t.help.showHelp(1);
  ASSERT_EQ(t.shots.size(), 2u);
  for (const Shot& s : t.shots) {
    const auto area = textArea(s);
    // Thirty lines with CR LF: lines 15..30 and the empty line after the last.
    EXPECT_EQ(area[0], "Zeile 15");
    EXPECT_EQ(area[15], "Zeile 30");
    EXPECT_EQ(area[16], "");
    EXPECT_FALSE(s.contains("Zeile 14"));
    EXPECT_FALSE(s.contains("Seite zwei"));
    // Only the text area scrolled.
    EXPECT_EQ(s.text(30, 4, 20), " Hilfe von Spulwerk ");
    EXPECT_EQ(s.cell(10, 3), Tui::painted(10, 3));
    EXPECT_EQ(s.text(6, 5, 1), "║");
  }
}

TEST_F(HelpViewerTest, LongLinesWrapAtTheTextAreasEdge) {
  // 70 characters fill the 65 columns and leave 5 for the next row; the CR LF after them then
  // moves on by one row only, so Y is in the third.
  dir.write("SPULWERK.HLP", helpFile({std::string(70, 'X') + kCrLf + "Y" + kCrLf}));
  Tui t("<Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.help.showHelp(1);
  const auto area = textArea(t.shots.at(0));
  EXPECT_EQ(area[0], std::string(65, 'X'));
  EXPECT_EQ(area[1], "XXXXX");
  EXPECT_EQ(area[2], "Y");
  // Column 73 is the right margin; a line wrapping too late would put an X here.
  EXPECT_EQ(t.shots[0].text(73, 5, 1), " ");
}

TEST_F(HelpViewerTest, ScreenBreaksShowTheTextBeforeTheTildeAndSkipItsLine) {
  dir.write("SPULWERK.HLP",
            helpFile({"A1" + kCrLf + "A2 vor~nicht gezeigt" + kCrLf + "B1" + kCrLf + "B2" + kCrLf,
                      "Andere Seite" + kCrLf}));
  // The page has two screens, so three further keys give A, B, A, B: after the last screen the
  // first comes again, never the next page.
  Tui t("x x x <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.help.showHelp(1);
  ASSERT_EQ(t.shots.size(), 4u);
  const std::vector<std::string> first = {"A1", "A2 vor"};
  const std::vector<std::string> second = {"B1", "B2"};
  auto head = [](const Shot& s) {
    auto a = textArea(s);
    // A third row with text would mean that the previous screen was not cleared or that the page
    // ran on past its break.
    EXPECT_EQ(a[2], "");
    return std::vector<std::string>(a.begin(), a.begin() + 2);
  };
  EXPECT_EQ(head(t.shots[0]), first);
  EXPECT_EQ(head(t.shots[1]), second);
  EXPECT_EQ(head(t.shots[2]), first);
  EXPECT_EQ(head(t.shots[3]), second);
  for (const Shot& s : t.shots) EXPECT_FALSE(s.contains("nicht gezeigt"));
  for (const Shot& s : t.shots) EXPECT_FALSE(s.contains("Andere Seite"));
}

TEST_F(HelpViewerTest, TildeBeforeTheMarkerGivesOneEmptyScreen) {
  // Nothing lies between the tilde's line and the next marker, so the second screen is empty but
  // still waits for a key.
  dir.write("SPULWERK.HLP", helpFile({"A" + kCrLf + "~" + kCrLf, "Andere Seite" + kCrLf}));
  Tui t("x x <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.help.showHelp(1);
  ASSERT_EQ(t.shots.size(), 3u);
  EXPECT_EQ(textArea(t.shots[0])[0], "A");
  EXPECT_EQ(textArea(t.shots[1]), std::vector<std::string>(kTextRows, ""));
  // The empty screen is cleared in the page's own colours, black on light grey.
  EXPECT_EQ(t.shots[1].attr(kTextLeft, kTextTop), 0x70);
  EXPECT_EQ(textArea(t.shots[2])[0], "A");
}

TEST_F(HelpViewerTest, LastPageWithoutClosingMarkerStopsAtTheEndOfTheText) {
  // One marker, and no CR LF at the very end: the viewer has to stop at the last byte loaded
  // rather than look for another marker.
  dir.write("SPULWERK.HLP", "Vorspann" + kCrLf + kMarker + "A" + kCrLf + "Letzte Seite" + kCrLf + "Ende");
  Tui t("x <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  // Without a closing marker nothing extra is counted, unlike in the files helpFile makes.
  EXPECT_EQ(t.help.pageCount(), 1);
  t.help.showHelp(1);
  ASSERT_EQ(t.shots.size(), 2u);
  for (const Shot& s : t.shots) {
    const auto area = textArea(s);
    EXPECT_EQ(area[0], "Letzte Seite");
    EXPECT_EQ(area[1], "Ende");
    EXPECT_EQ(area[2], "");
  }
}

TEST_F(HelpViewerTest, PageBeyondThoseFoundShowsANotice) {
  dir.write("SPULWERK.HLP", helpFile({"Eins" + kCrLf}));
  Tui t("x <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  // One entry and the closing marker make two pages, so 3 is the first number beyond them.
  t.help.showHelp(3);
  ASSERT_EQ(t.shots.size(), 2u);
  for (const Shot& s : t.shots) {
    // The notice behaves like a page of one screen: x shows it again, Esc ends it.
    EXPECT_EQ(textArea(s)[0], "Zu dieser Seite gibt es keinen Hilfetext.");
    EXPECT_TRUE(s.contains(" Hilfe von Spulwerk "));
  }
  // Without a help file (Zeilomat) every page is such a page.
  Tui none("<Esc>");
  // The page number may be a character code; here nothing has been loaded, so it cannot be found.
  none.help.showHelp('A');
  EXPECT_EQ(textArea(none.shots.at(0))[0], "Zu dieser Seite gibt es keinen Hilfetext.");
}

TEST_F(HelpViewerTest, ABuiltInPageIsShownLikeAPageOfTheFile) {
  // x goes on to the second screen and the first Esc ends that page; the two remaining Escs each
  // close one notice.
  Tui t("x <Esc> <Esc> <Esc>");
  const std::uint32_t before = t.machine.heap.usedBytes();
  t.help.holdBuiltInPage('?', "Erste" + kCrLf + "~" + kCrLf + "Zweite" + kCrLf);
  EXPECT_GT(t.machine.heap.usedBytes(), before);  // held on the heap like a loaded file
  // The count is the number of the held page, 63 for '?', although no page below it has a text.
  EXPECT_EQ(t.help.pageCount(), '?');
  t.help.showHelp('?');
  ASSERT_EQ(t.shots.size(), 2u);
  EXPECT_EQ(textArea(t.shots[0])[0], "Erste");
  EXPECT_EQ(textArea(t.shots[1])[0], "Zweite");
  // Lower and higher pages show the notice.
  t.help.showHelp('A' - 20);
  t.help.showHelp('@');
  ASSERT_EQ(t.shots.size(), 4u);
  EXPECT_EQ(textArea(t.shots[2])[0], "Zu dieser Seite gibt es keinen Hilfetext.");
  EXPECT_EQ(textArea(t.shots[3])[0], "Zu dieser Seite gibt es keinen Hilfetext.");
  t.help.release();
  EXPECT_EQ(t.machine.heap.usedBytes(), before);
}

TEST_F(HelpViewerTest, PageZeroDrawsNothingAndReadsNoKey) {
  dir.write("SPULWERK.HLP", helpFile({"Eins" + kCrLf}));
  Tui t("");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.paintBackground();
  const Shot before = t.now();
  t.help.showHelp(0);
  // The same request by way of the screen: 0 stands for "no help page" there too. With an empty
  // key script, any key wait would show up as a shot.
  t.screen.showHelp(0);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  EXPECT_TRUE(t.shots.empty());
}

TEST_F(HelpViewerTest, MoreThan120MarkersAreSafe) {
  std::vector<std::string> pages;
  // With the closing marker the file has 131 markers, more than the 120 pages that are kept.
  for (int i = 1; i <= 130; ++i) pages.push_back("Text " + std::to_string(i) + kCrLf);
  dir.write("SPULWERK.HLP", helpFile(pages));
  Tui t("<Esc> <Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  EXPECT_EQ(t.help.pageCount(), 120);
  t.help.showHelp(120);
  EXPECT_EQ(textArea(t.shots.at(0))[0], "Text 120");
  // Page 120 still has to end at the marker after it, though that marker is not counted as a page;
  // otherwise "Text 121" would follow here.
  EXPECT_EQ(textArea(t.shots.at(0))[1], "");
  t.help.showHelp(121);
  EXPECT_EQ(textArea(t.shots.at(1))[0], "Zu dieser Seite gibt es keinen Hilfetext.");
}

TEST_F(HelpViewerTest, HelpFromInsideAMessageBoxGivesEverythingBack) {
  dir.write("SPULWERK.HLP", helpFile({"Hilfetext" + kCrLf}));
  // Four waits: the box, the viewer, the viewer again after x, and the box after Esc. The q then
  // ends the box.
  Tui t("<F1> x <Esc> q");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.paintBackground();
  t.crt.setTextAttr(0x1E);
  t.machine.video.setCursorPosition(0, 2, 3);
  const Shot before = t.now();
  tui::showMessage(t.screen, " Achtung ", "Etwas ist los", tui::colour::Black, tui::colour::LightGrey,
                   tui::colour::Black, 2, 1);
  ASSERT_EQ(t.shots.size(), 4u);
  EXPECT_EQ(textArea(t.shots[1])[0], "Hilfetext");
  EXPECT_EQ(textArea(t.shots[2])[0], "Hilfetext");
  // The box must look the same after the viewer has closed as it did before F1.
  EXPECT_TRUE(tui_test::sameScreen(t.shots[0], t.shots[3]));
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  // The viewer used the other instance's slots; all are free again.
  for (int i = 1; i <= tui::Screen::kWindowSlots; ++i) {
    EXPECT_FALSE(t.screen.windowSlotBusy(i));
    EXPECT_FALSE(t.aux.windowSlotBusy(i));
  }
}

TEST_F(HelpViewerTest, GivesBackTheCallersOutputWindow) {
  dir.write("SPULWERK.HLP", helpFile({"Eins" + kCrLf}));
  Tui t("<Esc>");
  ASSERT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  // A small output window of the caller's own. The viewer writes into a different area, so it has
  // to put back these bounds as well as the screen.
  t.crt.setWindow(10, 10, 30, 20);
  t.crt.gotoXY(3, 4);
  const Shot before = t.now();
  t.help.showHelp(1);
  EXPECT_EQ(t.crt.window().left, 10);
  EXPECT_EQ(t.crt.window().top, 10);
  EXPECT_EQ(t.crt.window().right, 30);
  EXPECT_EQ(t.crt.window().bottom, 20);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

// A file of exactly `size` bytes with one page; the padding sits before the first marker.
std::string fileOfSize(std::size_t size) {
  const std::string tail = kMarker + " Seite" + kCrLf + "Text" + kCrLf + kMarker + kCrLf;
  // The size must be at least that of the tail, 18 bytes, or the unsigned subtraction wraps. For
  // 3000 bytes there are 2982 of padding.
  return std::string(size - tail.size(), 'v') + tail;
}

TEST_F(HelpViewerTest, FileOf65534BytesLoads) {
  // The largest size that loads; one byte more is the TooLarge case below.
  dir.write("SPULWERK.HLP", fileOfSize(65534));
  Tui t("<Esc>");
  EXPECT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  t.help.showHelp(1);
  EXPECT_EQ(textArea(t.shots.at(0))[0], "Text");
}

// One way for loading to fail: what stands on disk under the help file's name, how much heap there
// is, and the text the user must see.
struct LoadFailure {
  std::string name;
  std::string file;  // contents of SPULWERK.HLP; "<dir>": a directory; "<none>": no entry
  std::uint32_t freeMemory;
  std::string message;
};

// Prints the case's name only; the file contents run to as many as 70000 bytes.
void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

class HelpLoadFailures : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(HelpLoadFailures, ReportInAnAchtungBoxAndKeepNothing) {
  const LoadFailure& lf = GetParam();
  WorkDir dir;
  if (lf.file == "<dir>")
    dir.makeDirectory("SPULWERK.HLP");
  else if (lf.file != "<none>")
    dir.write("SPULWERK.HLP", lf.file);
  // The single x closes the error box; the second argument limits the heap, which is how the
  // NoMemory case runs short.
  Tui t("x", lf.freeMemory);
  const std::uint32_t freeBefore = t.machine.heap.freeBytes();
  t.paintBackground();
  const Shot before = t.now();

  EXPECT_FALSE(t.help.loadHelpFile("SPULWERK.HLP"));

  ASSERT_EQ(t.shots.size(), 1u);
  const Shot& s = t.shots[0];
  // Converted to CP437 and back, so the expected text is spelled just as the screen's text is
  // read.
  const std::string message = pc::cp437ToUtf8(pc::utf8ToCp437(lf.message));
  // Counted in CP437, where a character is one byte and one column; in UTF-8 the ö of "öffnen"
  // would count twice and shift the box.
  const int length = static_cast<int>(pc::utf8ToCp437(lf.message).size());
  // The message box's own centring: 26 characters give c = 27, with the frame from column 25 and
  // the text from column 29.
  const int c = (80 - length) / 2;
  EXPECT_EQ(s.text(c + 2, 13, length), message);
  EXPECT_EQ(s.attr(c + 2, 13), 0x70);
  EXPECT_EQ(s.text(c - 2, 12, 1), "╔");
  EXPECT_EQ(s.attr(c - 2, 12), 0x70);
  EXPECT_TRUE(s.contains(" Achtung "));
  EXPECT_EQ(s.row(25), tui_test::row80(" Hilfe  │  Taste drücken um fortzufahren"));
  // Even when the failure comes after memory was taken, as with a file without markers, the heap
  // must be as full as before.
  EXPECT_EQ(t.machine.heap.freeBytes(), freeBefore);
  EXPECT_FALSE(t.help.loaded());
  EXPECT_EQ(t.help.pageCount(), 0);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

// Some cases sit right on a limit: 65535 bytes is one more than loads, and 2999 bytes of memory is
// one less than the 3000-byte file needs. The lambda makes each case's name the suffix of its
// test.
INSTANTIATE_TEST_SUITE_P(
    Conditions, HelpLoadFailures,
    ::testing::Values(
        LoadFailure{"Missing", "<none>", 480000, "Hilfe-Datei nicht gefunden"},
        LoadFailure{"Directory", "<dir>", 480000, "Kann Hilfe-Datei nicht öffnen"},
        LoadFailure{"TooLarge", fileOfSize(65535), 480000, "Hilfe-Datei zu gross"},
        LoadFailure{"MuchTooLarge", fileOfSize(70000), 480000, "Hilfe-Datei zu gross"},
        LoadFailure{"NoMemory", fileOfSize(3000), 2999, "Nicht mehr genug Speicher vorhanden"},
        LoadFailure{"Empty", "", 480000, "Kann Daten nicht in Speicher einlesen"},
        LoadFailure{"NoMarker", "Nur Text" + kCrLf + "ohne Seiten" + kCrLf, 480000,
                    "Hilfe-Datei zwar gefunden, ist aber leer"}),
    [](const auto& info) { return info.param.name; });

TEST_F(HelpViewerTest, EnoughMemoryForExactlyTheFile) {
  dir.write("SPULWERK.HLP", fileOfSize(3000));
  // The counterpart of NoMemory: a heap of exactly the file's size is enough, and loading leaves
  // none of it free.
  Tui t("", 3000);
  EXPECT_TRUE(t.help.loadHelpFile("SPULWERK.HLP"));
  EXPECT_EQ(t.machine.heap.freeBytes(), 0u);
}

}  // namespace
