#include "cli/TreeWalk.h"

#include <algorithm>
#include <system_error>

#include "cli/ChecksumList.h"
#include "cli/StandardInput.h"

namespace cli {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string Joined(const std::string& folder, const std::string& entry) {
    if (folder.empty() || folder.back() == kSeparator || folder.back() == '/') {
        return folder + entry;
    }
    return folder + kSeparator + entry;
}

}  // namespace

TreeWalk::TreeWalk(const std::vector<std::string>& names, bool recursive, bool followLinks)
    : names_(names), recursive_(recursive), followLinks_(followLinks) {}

std::optional<NamedFile> TreeWalk::Next() {
    for (;;) {
        while (!folders_.empty()) {
            Folder& folder = folders_.back();
            if (folder.next == folder.entries.size()) {
                folders_.pop_back();
                continue;
            }
            const platform::FolderEntry& entry = folder.entries[folder.next++];
            // Copied: entering a folder may move the one being read.
            const std::string name = Joined(folder.name, entry.name);
            const std::string path = platform::EntryPath(folder.path, entry.name);
            if (auto file = FromTree(name, path, entry.kind)) {
                return file;
            }
        }
        if (nextName_ == names_.size()) {
            return std::nullopt;
        }
        if (auto file = FromCommandLine(names_[nextName_++])) {
            return file;
        }
    }
}

// A name as given, unless -r makes a folder of it a tree to walk (through
// a link too: the user named it).
std::optional<NamedFile> TreeWalk::FromCommandLine(const std::string& name) {
    if (recursive_ && !IsStandardInput(name)) {
        std::error_code error;
        if (platform::LookAt(name, true, error).kind == platform::EntryKind::Folder) {
            return Enter(name, platform::WalkRoot(name));
        }
    }
    return NamedFile{name, NameOrigin::Operand, {}, {}};
}

// The listing's kind spares a look at each file; a link's target, and a
// kind the listing did not give, are looked up.
std::optional<NamedFile> TreeWalk::FromTree(const std::string& name, const std::string& path,
                                            platform::EntryKind kind) {
    using platform::EntryKind;
    std::error_code error;
    if (kind == EntryKind::Unknown) {
        kind = platform::LookAt(path, false, error).kind;
    }
    const bool link = kind == EntryKind::Link;
    if (link) {
        kind = platform::LookAt(path, true, error).kind;
        if (error == std::errc::no_such_file_or_directory) {
            return NamedFile{name, NameOrigin::Tree, {}, path};  // dangling: opening tells why
        }
    }
    if (kind == EntryKind::File) {
        return NamedFile{name, NameOrigin::Tree, {}, path};
    }
    if (kind == EntryKind::Folder) {
        if (!link || followLinks_) {
            return Enter(name, path);
        }
        return std::nullopt;
    }
    if (error) {
        return Fail(ShownName(name) + ": " + error.message());
    }
    return Note(ShownName(name) + ": not a regular file: skipped");
}

std::optional<NamedFile> TreeWalk::Enter(const std::string& name, const std::string& path) {
    std::error_code error;
    const platform::FileId id = platform::LookAt(path, true, error).id;
    if (error) {
        return Fail(ShownName(name) + ": " + error.message());
    }
    if (IsWalking(id)) {
        return Fail(ShownName(name) + ": a link back to a folder being walked: not walked again");
    }
    Folder folder{name, path, id, platform::ListFolder(path, &id, error), 0};
    std::sort(folder.entries.begin(), folder.entries.end(),
              [](const platform::FolderEntry& a, const platform::FolderEntry& b) {
                  return a.name < b.name;
              });
    folders_.push_back(std::move(folder));
    if (error) {  // what was listed before the failure is still summed
        return Fail(ShownName(name) + ": " + error.message());
    }
    return std::nullopt;
}

bool TreeWalk::IsWalking(const platform::FileId& id) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const Folder& folder) { return folder.id == id; });
}

NamedFile TreeWalk::Note(const std::string& what) {
    return {{}, NameOrigin::Tree, what, {}};
}

NamedFile TreeWalk::Fail(const std::string& what) {
    failed_ = true;
    return Note(what);
}

}  // namespace cli
