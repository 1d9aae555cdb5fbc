#pragma once
// Opening names longer than the system takes in one call (PATH_MAX): the
// name is followed a part at a time, each part opened relative to the
// folder the part before it reached, so depth is limited by the file
// system, not by the length of a path. No descriptor is held between calls.

#include <string>

namespace platform::posix {

// open(2) of `path`, whatever its length: the descriptor, or -1 with errno.
int OpenAnyLength(const std::string& path, int flags);

// The folder holding the last part of `path`, opened (O_PATH), with the last
// part's name in `last`; -1 with errno on failure. For a name without a
// folder part, AT_FDCWD and the name itself.
int OpenParent(const std::string& path, std::string& last);

// Closes a folder opened only to look through (nothing when `descriptor` is
// negative, AT_FDCWD among them), keeping errno as the look left it.
void CloseKeepingErrno(int descriptor);

}  // namespace platform::posix
