// A stop stops the whole check: the end of the file does not wait for a
// read of the helper's that is no longer needed, and after Esc a read that
// returns late is the last thing the check does with the file.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/PieceSource.h"
#include "platform/FileServices.h"
#include "platform/win32/TextConversion.h"
#include "tests/support/ReferenceCrc32.h"
#include "tests/support/TempDir.h"
#include "tests/window/CountedVersionSteps.h"
#include "tests/window/WindowHarness.h"
#include "window/CheckSource.h"

namespace {

using namespace testing_support;

// A manual-reset event, closed when the last holder goes.
struct Event {
    Event() : handle(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(handle); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Set() { SetEvent(handle); }
    bool WaitMs(DWORD ms) const { return WaitForSingleObject(handle, ms) == WAIT_OBJECT_0; }
    HANDLE handle;
};

// What a blocked helper read waits for, and tells: shared with the read,
// which may outlive the check that started it.
struct Gate {
    Event entered;
    Event open;
    Event left;
    // Blocks until opened; deaf to every cancel of a read.
    void Pass() {
        entered.Set();
        WaitForSingleObject(open.handle, INFINITE);
        left.Set();
    }
};

// The disk as the system reads it for the caller, once the helper's first
// read has begun; that read blocks until the test opens the gate, through a way into the file of
// its own or, where `ownReader` is false, through the source itself.
class BlockedHelper {
public:
    explicit BlockedHelper(bool ownReader)
        : previous_(SetCheckSource([gate = gate_, ownReader](std::int16_t fileNumber) {
              return std::make_unique<Source>(fileNumber, gate, ownReader);
          })) {}
    ~BlockedHelper() {
        gate_->open.Set();  // whatever happened, nothing stays blocked
        SetCheckSource(previous_);
    }
    BlockedHelper(const BlockedHelper&) = delete;
    BlockedHelper& operator=(const BlockedHelper&) = delete;

    Gate& gate() { return *gate_; }

private:
    class Source final : public PieceSource {
    public:
        Source(std::int16_t fileNumber, std::shared_ptr<Gate> gate, bool ownReader)
            : fileNumber_(fileNumber), gate_(std::move(gate)), ownReader_(ownReader) {}
        std::size_t ReadAt(ReadingSide side, std::span<std::uint8_t> buffer,
                           std::int64_t offset) override {
            if (side == ReadingSide::Helper && !passed_.exchange(true)) {
                gate_->Pass();
                return 0;
            }
            // The caller reads on once the helper is stuck, so that it is.
            gate_->entered.WaitMs(10'000);
            return platform::ReadFromFileAt(fileNumber_, buffer, offset);
        }
        Reader OpenHelperReader() override {
            if (!ownReader_) {
                return {};
            }
            return [gate = gate_](std::span<std::uint8_t>, std::int64_t) -> std::size_t {
                gate->Pass();
                return 0;
            };
        }

    private:
        const std::int16_t fileNumber_;
        const std::shared_ptr<Gate> gate_;
        const bool ownReader_;
        std::atomic<bool> passed_{false};
    };

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    cBinaryFileStream::SourceOpener previous_;
};

// The caller reads every piece while the helper's first read blocks for
// good; the check ends at the file's end with the file's figures, and the
// blocked read, let go, ends on its own once it returns.
TEST_F(WindowTest, TheEndOfAFileDoesNotWaitForAHelperReadItNoLongerNeeds) {
    const TempDir dir;
    const Bytes data = RandomBytes(std::size_t{3} << 20, 31);
    const std::string file = dir.Write("read by the caller.bin", data);
    const CountedVersionSteps versions;
    BlockedHelper helper(true);
    Event checkEnded;
    std::atomic<bool> hung{false};
    const HWND window = Form().hWnd();
    std::thread watchdog([&] {
        if (!checkEnded.WaitMs(20'000)) {  // a hang fails the test instead of stalling the run
            hung = true;
            helper.gate().open.Set();
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
        }
    });
    SetText("txtFileName", file);
    Click("cmdHash");
    checkEnded.Set();
    watchdog.join();
    EXPECT_FALSE(hung) << "the check waited for the helper's blocked read";
    EXPECT_TRUE(helper.gate().entered.WaitMs(0));
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileSize"), std::to_string(data.size()));
    char crc[9];
    std::snprintf(crc, sizeof crc, "%X", static_cast<unsigned>(ReferenceCrc32(data)));
    EXPECT_EQ(Text("txtCRC32"), crc);
    EXPECT_EQ(versions.looked, std::vector<std::string>{file});
    helper.gate().open.Set();
    EXPECT_TRUE(helper.gate().left.WaitMs(10'000));
}

// A version step that tells when the last copy of it goes: when the check
// that took it has ended, on the worker, whatever became of it.
struct WatchedVersionStep {
    struct Token {
        std::shared_ptr<Event> gone;
        ~Token() { gone->Set(); }
    };
    std::shared_ptr<std::atomic<int>> calls;
    std::shared_ptr<Token> token;
    report::FileVersion operator()(const std::string& path) const {
        ++*calls;
        return report::LookUpFileVersion(path);
    }
};

// The helper blocks in a read the stream's end must wait for (it reads
// through the source, which cannot be left to a thread let go); Esc at
// "100%" lets the check go. When the read returns later, the check touches
// the file no more: no version look-up, nothing shown.
TEST_F(WindowTest, AfterEscAReadThatReturnsLateIsTheChecksLastStep) {
    const TempDir dir;
    const std::string file = dir.Write("late.bin", RandomBytes(std::size_t{2} << 20, 32));
    SetText("txtFileName", FixturePath("us_english.dll"));
    Click("cmdHash");
    const auto kept = Boxes();
    BlockedHelper helper(false);
    const auto gone = std::make_shared<Event>();
    const auto calls = std::make_shared<std::atomic<int>>(0);
    const VersionStep previous = SetCheckVersionStep(
        WatchedVersionStep{calls, std::make_shared<WatchedVersionStep::Token>(gone)});
    const HWND window = Form().hWnd();
    std::atomic<bool> sawTheEnd{false};
    std::thread user([&] {
        for (int i = 0; i < 2000 && !sawTheEnd; ++i) {
            sawTheEnd = CaptionOf(window) == "CRC32 - 100%";
            Sleep(10);
        }
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    SetText("txtFileName", file);
    Click("cmdHash");
    user.join();
    SetCheckVersionStep(previous);  // the stopped check holds the only copy now
    EXPECT_TRUE(sawTheEnd);
    EXPECT_EQ(Boxes(), kept);
    EXPECT_TRUE(presented.empty());
    EXPECT_FALSE(gone->WaitMs(0)) << "the check ended before its read returned";
    helper.gate().open.Set();
    ASSERT_TRUE(gone->WaitMs(10'000));
    EXPECT_EQ(*calls, 0);
    Pump();
    EXPECT_EQ(Boxes(), kept);
}

}  // namespace
