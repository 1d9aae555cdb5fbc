// A 32-bit program on 64-bit Windows: inside the scope, a name under the
// system folder is the 64-bit file; outside it, and on other threads, the
// system redirects it to the 32-bit copy as before. Run by
// tests/wow64/native-view-test.sh in a 64-bit prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/SequentialFile.h"
#include "platform/win32/Wow64RedirectionOff.h"
#include "tests/support/win32/NativeView.h"

namespace {

using platform::Wow64RedirectionOff;

// The size of the file the system opens for `path` on this thread, read
// with the system's calls alone; -1 when it opens none.
std::int64_t SizeOpenedFor(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    LARGE_INTEGER size{};
    const BOOL known = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return known ? size.QuadPart : -1;
}

class NativeView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::RunsUnderWow64()) << "a 32-bit program on 64-bit Windows";
        redirected = SizeOpenedFor(file.path);
        ASSERT_NE(redirected, file.size) << "the 32-bit copy must differ from the named file";
    }

    const testing_support::NativeViewFile file = testing_support::NativeViewFromEnvironment();
    std::int64_t redirected = -1;
};

TEST_F(NativeView, TheScopeShowsTheNamedFileOnItsOwnThreadOnly) {
    {
        const Wow64RedirectionOff namesAsTheyAre;
        EXPECT_EQ(SizeOpenedFor(file.path), file.size);
        std::int64_t onAnotherThread = 0;
        std::thread([&] { onAnotherThread = SizeOpenedFor(file.path); }).join();
        EXPECT_EQ(onAnotherThread, redirected);
    }
    EXPECT_EQ(SizeOpenedFor(file.path), redirected);
}

TEST_F(NativeView, RedirectionComesBackWhenTheCallThrowsAndTheCallsErrorStays) {
    EXPECT_THROW(
        {
            const Wow64RedirectionOff namesAsTheyAre;
            throw std::runtime_error("the call failed");
        },
        std::runtime_error);
    EXPECT_EQ(SizeOpenedFor(file.path), redirected);
    {
        const Wow64RedirectionOff namesAsTheyAre;
        SetLastError(ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST_F(NativeView, AFileOpenedByNameIsTheNamedOneAndRedirectionIsBackAfterwards) {
    EXPECT_EQ(platform::SequentialFile::Open(file.path).SizeHint(), file.size);
    EXPECT_EQ(SizeOpenedFor(file.path), redirected);
}

}  // namespace
