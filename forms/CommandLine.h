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

// `name` as a full path, resolved against the working folder the program
// was started in: a relative name from the command line would otherwise
// stay relative in the window and on the clipboard.
std::string FullPathName(const std::string& name);

}  // namespace forms
