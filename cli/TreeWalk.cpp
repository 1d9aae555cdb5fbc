#include "cli/TreeWalk.h"

#include <algorithm>
#include <system_error>

#include "cli/ChecksumList.h"
#include "cli/StandardInput.h"
#include "platform/Utf8Path.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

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

// The type the listing gave, links not followed, without a look at the file
// where the listing says (the entry's is_* ask the file only when it does
// not); the rarer kinds are looked up. A type that cannot be had is left
// unknown, for FromTree to look up and report.
fs::file_type ListedType(const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_symlink(error)) {
        return fs::file_type::symlink;
    }
    if (entry.is_regular_file(error)) {
        return fs::file_type::regular;
    }
    if (entry.is_directory(error)) {
        return fs::file_type::directory;
    }
    const fs::file_type type = entry.symlink_status(error).type();
    return error ? fs::file_type::unknown : type;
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
            const Entry& entry = folder.entries[folder.next++];
            if (auto file = FromTree(Joined(folder.name, entry.name), entry.type)) {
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
        if (fs::is_directory(platform::PathFromUtf8(name), error)) {
            return Enter(name);
        }
    }
    return NamedFile{name, NameOrigin::Operand, {}};
}

// The listing's type spares a look at each file; a link's target, and a
// type the listing did not give, are looked up.
std::optional<NamedFile> TreeWalk::FromTree(const std::string& name, fs::file_type type) {
    const fs::path path = platform::PathFromUtf8(name);
    std::error_code error;
    if (type == fs::file_type::none || type == fs::file_type::unknown) {
        type = fs::symlink_status(path, error).type();
    }
    const bool link = type == fs::file_type::symlink;
    const fs::file_status target = link ? fs::status(path, error) : fs::file_status(type);
    if (fs::is_regular_file(target)) {
        return NamedFile{name, NameOrigin::Tree, {}};
    }
    if (fs::is_directory(target)) {
        if (!link || followLinks_) {
            return Enter(name);
        }
        return std::nullopt;
    }
    if (link && !fs::exists(target)) {
        return NamedFile{name, NameOrigin::Tree, {}};  // a dangling link: opening it tells why
    }
    if (error) {
        return Fail(ShownName(name) + ": " + error.message());
    }
    return Note(ShownName(name) + ": not a regular file: skipped");
}

std::optional<NamedFile> TreeWalk::Enter(const std::string& name) {
    const fs::path path = platform::PathFromUtf8(name);
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (!error && IsWalking(canonical)) {
        return Fail(ShownName(name) + ": a link back to a folder being walked: not walked again");
    }
    Folder folder{name, std::move(canonical), {}, 0};
    fs::directory_iterator entries(path, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        folder.entries.push_back(
            {platform::Utf8FromPath(entries->path().filename()), ListedType(*entries)});
    }
    std::sort(folder.entries.begin(), folder.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    folders_.push_back(std::move(folder));
    if (error) {  // what was listed before the failure is still summed
        return Fail(ShownName(name) + ": " + error.message());
    }
    return std::nullopt;
}

bool TreeWalk::IsWalking(const fs::path& canonical) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const Folder& folder) { return folder.canonical == canonical; });
}

NamedFile TreeWalk::Note(const std::string& what) {
    return {{}, NameOrigin::Tree, what};
}

NamedFile TreeWalk::Fail(const std::string& what) {
    failed_ = true;
    return Note(what);
}

}  // namespace cli
