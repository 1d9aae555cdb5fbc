#pragma once
// The times that shape background work as the user sees it. Prose (the
// form's contract, the README) names them instead of repeating the values.

#include <cstdint>

namespace forms {

// Progress shows only for work that takes longer than this, so that a
// short piece of work changes nothing on screen.
inline constexpr std::uint64_t kProgressAfterMs = 250;

// How long a stopped job may take to end before the window lets it go. A
// cancelled read ends well within it; a call that nothing cancels (a
// version lookup on a file that never answers) is left to end on its own,
// and whatever it yields then is dropped.
inline constexpr std::uint64_t kStopGraceMs = 500;

}  // namespace forms
