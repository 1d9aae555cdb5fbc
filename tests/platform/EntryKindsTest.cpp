// Which reparse points a walk takes for links: only name surrogates. Wine
// shows no reparse points for the links of the Linux side, so the rule is
// pinned here on the attributes the system would give.
#include "platform/win32/EntryKinds.h"

#include <gtest/gtest.h>

namespace {

using platform::EntryKind;

TEST(EntryKinds, OnlyNameSurrogatesAreLinks) {
    constexpr DWORD kCloud = 0x9000601A;  // a cloud file's placeholder
    constexpr DWORD kDedup = 0x80000013;  // a deduplicated file
    const struct {
        DWORD attributes;
        DWORD tag;
        EntryKind kind;
    } cases[] = {
        {FILE_ATTRIBUTE_NORMAL, 0, EntryKind::File},
        {FILE_ATTRIBUTE_DIRECTORY, 0, EntryKind::Folder},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK,
         EntryKind::Link},
        {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, EntryKind::Link},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT,
         EntryKind::Link},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, kCloud, EntryKind::Folder},
        {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE, kDedup, EntryKind::File},
        {FILE_ATTRIBUTE_NORMAL, IO_REPARSE_TAG_SYMLINK, EntryKind::File},  // tag without the flag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::KindFromAttributes(c.attributes, c.tag), c.kind)
            << std::hex << c.attributes << " " << c.tag;
    }
}

}  // namespace
