#pragma once

#include <string_view>

// The maker's web site: the link label's caption, the end of the
// clipboard's first line and the end of the shell command.
inline constexpr std::string_view kWebSiteAddress = "https://tessivar.example";
