#pragma once
// What a listed name is, by its attributes and reparse tag: symbolic links
// and junctions (name surrogates) stand for another name and are links;
// other reparse points (cloud placeholders, deduplicated files) are the
// files or folders they say they are.

#include <windows.h>

#include "platform/Folders.h"

namespace platform {

inline EntryKind KindFromAttributes(DWORD attributes, DWORD reparseTag) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag)) {
        return EntryKind::Link;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

}  // namespace platform
