// The spool command of the printer backend cmd:COMMAND.
//
// COMMAND is split into words the way a shell would split plain words, and nothing more: no
// variables, no wild cards, no pipes, redirections or ";" — every such character is an
// ordinary character of a word. Words are separated by blanks or tabs;
//   'text'    is taken literally (blanks included, no escapes);
//   "text"    is taken literally, except that \" and \\ stand for " and \;
//   \c        outside quotes stands for the character c itself.
// Quoted and unquoted pieces next to each other form one word: -d'My Queue' is "-dMy Queue".
// The first word is the program; without a "/" it is looked up in PATH. The command runs
// with default signal dispositions, its standard input the print job, its standard output
// and error kept for a note when it fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class PrinterBackend;

// False, with a message in error, for an unterminated quote, a "\" at the very end or a
// command without words.
bool splitCommandWords(std::string_view command, std::vector<std::string>& words,
                       std::string& error);

std::unique_ptr<PrinterBackend> makeSpoolBackend(std::vector<std::string> words);

}  // namespace pc
