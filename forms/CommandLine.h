#pragma once
// The program's command line as the system holds it: wide text, so that
// quoted and non-ASCII names (from "Send To", "Open with", a shortcut)
// arrive whole.

#include <string>
#include <vector>

namespace forms {

// The arguments after the program's own name, split as the system splits
// them, in UTF-8.
std::vector<std::string> CommandLineArguments();

}  // namespace forms
