#pragma once
// What a walk of folders needs from the system: a folder's entries with the
// kinds its listing gives, what a name is (links followed or not), each
// object's identity, and names to open that reach exactly what was walked.
//
// Names may be of any length and depth: on POSIX a name past PATH_MAX is
// reached a part at a time from the folders above it; on Windows each walked
// name has a literal (\\?\) form, so that names ending in a dot or a blank,
// reserved names and long paths are the files they are. Failures come back
// as the system's error codes, for the walk to report in its own words.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

enum class EntryKind { File, Folder, Link, Other, Unknown };

// A file system object's identity: the device or volume, and the object on
// it. Two names with one identity reach one object.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t object = 0;
    bool operator==(const FileId&) const = default;
};

struct Facts {
    // Of the object reached (of the link itself when not followed); Link
    // for any name surrogate.
    EntryKind kind = EntryKind::Unknown;
    FileId id;
};

// The entries of the folder `path` names (without "." and ".."), in the
// listing's order, handed to `each` one at a time, so that a caller keeps
// them as compactly as it likes. `expected`, when given, is the identity
// the folder had when it was looked at: a folder swapped meanwhile is not
// listed (error: no such file or directory). On a failure part way, the
// entries listed before it have been handed over and `error` is set.
void ListFolderEach(const std::string& path, const FileId* expected, std::error_code& error,
                    const std::function<void(std::string_view name, EntryKind kind)>& each);

// What `path` names: with `followLinks`, the object a link leads to.
Facts LookAt(const std::string& path, bool followLinks, std::error_code& error);

// The form of a name given by the user in which a walk below it reaches
// exactly the names it lists: on Windows the full path in its literal
// (\\?\) form, resolved as the system resolves names; elsewhere `name`.
std::string WalkRoot(const std::string& name);

// The name of `entry` in the folder `folder` (a walk root or a name made by
// this function), to reach it by.
std::string EntryPath(const std::string& folder, const std::string& entry);

}  // namespace platform
