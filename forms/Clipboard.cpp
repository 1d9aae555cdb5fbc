#include "forms/Clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/RuntimeError.h"
#include "platform/win32/TextConversion.h"

namespace forms::Clipboard {
namespace {

constexpr std::int32_t kCantOpenClipboard = 521;

// Holds the clipboard open for one operation. Another program may hold it
// for a moment, so opening is retried briefly before it counts as failed.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (OpenClipboard(owner)) {
                return;
            }
            Sleep(10);
        }
        platform::RaiseRuntimeError(kCantOpenClipboard);
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

}  // namespace

void Clear(HWND owner) {
    const OpenClipboardScope open(owner);
    if (!EmptyClipboard()) {
        platform::RaiseRuntimeError(kCantOpenClipboard);
    }
}

void SetText(HWND owner, const std::string& text, std::int32_t format) {
    if (format != kText) {
        platform::RaiseRuntimeError(platform::errors::InvalidArgument);
    }
    const std::wstring wide = platform::ToUtf16(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        platform::RaiseRuntimeError(platform::errors::OutOfMemory);
    }
    void* locked = GlobalLock(memory);
    if (locked == nullptr) {
        GlobalFree(memory);
        platform::RaiseRuntimeError(platform::errors::OutOfMemory);
    }
    std::memcpy(locked, wide.c_str(), bytes);
    GlobalUnlock(memory);

    const OpenClipboardScope open(owner);
    // The runtime's SetText replaces the text format without emptying the
    // clipboard first; callers clear it themselves.
    // On success the system owns the memory; on failure it stays ours.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
        platform::RaiseRuntimeError(kCantOpenClipboard);
    }
}

std::string GetText() {
    const OpenClipboardScope open(nullptr);  // reading needs no owner
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return {};
    }
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    std::string result = text ? platform::FromUtf16(text) : std::string();
    GlobalUnlock(data);
    return result;
}

}  // namespace forms::Clipboard
