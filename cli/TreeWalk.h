#pragma once
// The files a command line names, one at a time: each name as given, or,
// with -r, each regular file under a folder named, as FOLDER/sub/name. A
// folder's entries are taken in bytewise order of their names, so that a
// listing is the same on every file system. Only one folder's listing per
// level is held, so memory follows the tree's depth, not its size; each
// name is held once, with 8 bytes beside it.
//
// In a tree, links to files are summed; links to folders are followed only
// with -L, and a link back to a folder being walked is a loop, reported
// and not walked again; loops are found by the folders' identities, not
// their names. A tree may be deeper than the system's longest path, and
// each name found is opened as exactly what was listed (platform/Folders.h).
// FIFOs, sockets and devices found in a tree are
// skipped with a note (named on the command line, they are read). A folder
// that cannot be read is reported, the walk goes on, and the run fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/NameOrigin.h"
#include "platform/Folders.h"

namespace cli {

// A file to sum, or, with `note` set, a message for standard error in its
// place among the files.
struct NamedFile {
    std::string name;                         // as it is shown: as given, or FOLDER/sub/name
    NameOrigin origin = NameOrigin::Operand;  // Tree: found by the walk
    std::string note;
    std::string path;  // the name to open it by, which reaches what was walked

    const std::string& PathToOpen() const { return path.empty() ? name : path; }
};

class TreeWalk {
public:
    TreeWalk(const std::vector<std::string>& names, bool recursive, bool followLinks);

    // The next file or note, or none when every name is done.
    std::optional<NamedFile> Next();

    // True once a folder could not be read or a loop was found.
    bool Failed() const { return failed_; }

private:
    // A folder's entries, held compactly: a folder may hold hundreds of
    // thousands. Every name lies in one arena; each entry is 8 bytes that
    // say where, and the entries are sorted by their names, bytewise.
    class Entries {
    public:
        void Add(std::string_view name, platform::EntryKind kind);
        void Sort();
        std::size_t Size() const { return entries_.size(); }
        std::string Name(std::size_t index) const;
        platform::EntryKind Kind(std::size_t index) const {
            return static_cast<platform::EntryKind>(entries_[index].kind);
        }

    private:
        struct Entry {
            std::uint32_t at;
            std::uint16_t length;
            std::uint8_t kind;  // a platform::EntryKind
        };
        static_assert(sizeof(Entry) == 8);
        std::string_view View(const Entry& entry) const;

        std::string arena_;
        std::vector<Entry> entries_;
    };

    struct Folder {
        std::string name;     // as it is written before its entries' names
        std::string path;     // to reach its entries by
        platform::FileId id;  // to find loops
        Entries entries;
        std::size_t next = 0;
    };

    std::optional<NamedFile> FromCommandLine(const std::string& name);
    std::optional<NamedFile> FromTree(const std::string& name, const std::string& path,
                                      platform::EntryKind kind);
    // Enters the folder; answers a note when it cannot be walked in full.
    std::optional<NamedFile> Enter(const std::string& name, const std::string& path);
    bool IsWalking(const platform::FileId& id) const;
    NamedFile Note(const std::string& what);
    NamedFile Fail(const std::string& what);

    const std::vector<std::string>& names_;
    std::size_t nextName_ = 0;
    bool recursive_;
    bool followLinks_;
    std::vector<Folder> folders_;  // the folders being walked, outermost first
    bool failed_ = false;
};

}  // namespace cli
