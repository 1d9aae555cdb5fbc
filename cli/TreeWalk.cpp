#include "cli/TreeWalk.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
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
            if (folder.next == folder.entries.Size()) {
                folders_.pop_back();
                continue;
            }
            const std::size_t entry = folder.next++;
            // Copied: entering a folder may move the one being read.
            const std::string entryName = folder.entries.Name(entry);
            const platform::EntryKind kind = folder.entries.Kind(entry);
            const std::string name = Joined(folder.name, entryName);
            const std::string path = platform::EntryPath(folder.path, entryName);
            if (auto file = FromTree(name, path, kind)) {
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
    Folder folder{name, path, id, {}, 0};
    platform::ListFolderEach(
        path, &id, error,
        [&](std::string_view entry, platform::EntryKind kind) { folder.entries.Add(entry, kind); });
    folder.entries.Sort();
    folders_.push_back(std::move(folder));
    if (error) {  // what was listed before the failure is still summed
        return Fail(ShownName(name) + ": " + error.message());
    }
    return std::nullopt;
}

void TreeWalk::Entries::Add(std::string_view name, platform::EntryKind kind) {
    // A name is at most 255 UTF-16 units, so 765 bytes; an arena past
    // 4 GiB would be a folder of tens of millions of entries.
    if (name.size() > UINT16_MAX || arena_.size() > UINT32_MAX - name.size()) {
        throw std::length_error("a folder's names are too many to hold");
    }
    entries_.push_back({static_cast<std::uint32_t>(arena_.size()),
                        static_cast<std::uint16_t>(name.size()), static_cast<std::uint8_t>(kind)});
    arena_.append(name);
}

void TreeWalk::Entries::Sort() {
    std::sort(entries_.begin(), entries_.end(),
              [this](const Entry& a, const Entry& b) { return View(a) < View(b); });
}

std::string TreeWalk::Entries::Name(std::size_t index) const {
    return std::string(View(entries_[index]));
}

std::string_view TreeWalk::Entries::View(const Entry& entry) const {
    return std::string_view(arena_).substr(entry.at, entry.length);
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
