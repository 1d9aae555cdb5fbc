// The WOW64 scope leaves the thread's last error as the call made inside
// it set it, for a caller that reads it once the scope has ended, whatever
// turning redirection back on does to it. Windows' revert may change the
// last error and Wine's never does, so the scope makes the test's own
// calls here, and their revert sets an error of its own.

#include "platform/win32/Wow64RedirectionOff.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/win32/Wow64RedirectionCalls.h"

namespace {

constexpr DWORD kRevertError = ERROR_INVALID_FUNCTION;

// What the test's disable hands out as the redirection it turned off, for
// the revert to be given back.
int turnedOffRedirection;

struct Seen {
    int disables = 0;
    int reverts = 0;
    PVOID reverted = nullptr;
};
Seen seen;

bool RedirectionExists() {
    return true;
}

BOOL WINAPI Disable(PVOID* previous) {
    ++seen.disables;
    *previous = &turnedOffRedirection;
    return TRUE;
}

BOOL WINAPI RevertSettingAnError(PVOID previous) {
    ++seen.reverts;
    seen.reverted = previous;
    SetLastError(kRevertError);
    return TRUE;
}

// Puts the test's calls in place for as long as it lives.
class TestRedirectionCalls {
public:
    TestRedirectionCalls()
        : previous_(std::exchange(platform::CurrentWow64RedirectionCalls(),
                                  {&RedirectionExists, &Disable, &RevertSettingAnError})) {}
    ~TestRedirectionCalls() { platform::CurrentWow64RedirectionCalls() = previous_; }
    TestRedirectionCalls(const TestRedirectionCalls&) = delete;
    TestRedirectionCalls& operator=(const TestRedirectionCalls&) = delete;

private:
    platform::Wow64RedirectionCalls previous_;
};

TEST(Wow64RedirectionOff, TheLastErrorAfterTheScopeIsThatOfTheCallInIt) {
    const struct {
        const char* what;
        DWORD (*callInScope)();  // answers the last error it left
    } cases[] = {
        {"a look-up of a missing file",
         [] {
             GetFileAttributesW(L"C:\\no-such-folder\\no-such-file");
             return GetLastError();
         }},
        {"a call that cleared the last error",
         [] {
             SetLastError(ERROR_SUCCESS);
             return GetLastError();
         }},
    };
    const TestRedirectionCalls testCalls;
    for (const auto& c : cases) {
        seen = {};
        DWORD inScope = 0;
        {
            const platform::Wow64RedirectionOff namesAsTheyAre;
            inScope = c.callInScope();
        }
        const DWORD afterScope = GetLastError();
        EXPECT_NE(inScope, kRevertError) << c.what;
        EXPECT_EQ(afterScope, inScope) << c.what;
        EXPECT_EQ(seen.disables, 1) << c.what;
        EXPECT_EQ(seen.reverts, 1) << c.what;
        EXPECT_EQ(seen.reverted, &turnedOffRedirection) << c.what;
    }
}

}  // namespace
