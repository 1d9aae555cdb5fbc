#pragma once
// The maker's web site: the link label's caption, the end of the details'
// first line and the end of the command that opens it.

#include <string_view>

namespace report {

inline constexpr std::string_view kWebSiteAddress = "https://tessivar.example";

}  // namespace report
