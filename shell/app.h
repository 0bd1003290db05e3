// SPULWERK's one application object: it owns every subsystem's state and hands references
// to the modules that work on it.
#pragma once

#include <cstdint>

#include "browse/search_state.h"
#include "browse/workspace.h"
#include "pc/heap.h"
#include "pc/machine.h"
#include "print/print_state.h"
#include "shell/screen_saver.h"
#include "store/data_set.h"
#include "store/record_cache.h"
#include "tui/crt.h"
#include "tui/form_tables.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace shell {

using pc::Text;

// The loaded printer driver (driverFileName empty: none), as the status window shows it.
using PrinterState = print::PrinterDriver;

using browse::SearchOptions;

class App {
 public:
  explicit App(pc::Machine& machine);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  pc::Machine& machine;
  tui::Crt crt;
  tui::Screen screen;     // SPULWERK's own screens and dialogs
  tui::Screen auxScreen;  // the file dialog and the help viewer
  tui::FormTables form;
  tui::FormTables auxForm;
  tui::MenuBar menuBar;
  tui::HelpViewer help;

  store::DataSet dataSet;
  store::RecordCache recordCache;
  store::FoundList found;
  browse::Modes modes;
  browse::LastKey key;
  browse::ViewState view;
  browse::LastSearch lastSearch;
  browse::ViewCommands viewCommands;
  browse::Workspace workspace;

  ScreenSaver saver;
  PrinterState printer;
  print::PrintSettings printSettings;
  SearchOptions searchOptions;

  pc::HeapBlock optionTable;  // 1260 bytes, the option dialogs' buffer
  bool controlIndexAllocated = false;

  browse::SearchState searchState;
  browse::SearchContext search;  // what searching and sorting work on

  std::uint8_t selectedMenu = 0;
  std::uint8_t selectedItem = 0;
};

// The program: runs start-up and the main loop; returns only through Machine::halt.
int runSpulwerk(int argc, char** argv);

}  // namespace shell
