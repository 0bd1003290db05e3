// Datei/Löschen: removes a data set (NAME.DAT and NAME.STR) from the disk after a question
// that names it. The open data set cannot be removed from under itself.
#pragma once

namespace shell {

class App;

void deleteDataSetFromDisk(App& app);

}  // namespace shell
