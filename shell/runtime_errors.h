// German texts of the run-time error numbers, as the fatal-error report shows them.
#pragma once

#include <string_view>

namespace shell {

// The text for a DOS, I/O, critical or run-time error number; empty when it has none.
std::string_view runtimeErrorText(int number);

}  // namespace shell
