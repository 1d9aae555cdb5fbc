// The progress line, as a person at a terminal sees it: crc32sum runs with
// standard error on a pseudo-terminal (or a pipe) and reads standard input
// from a pipe this test feeds, so that the work lasts as long as the test
// wants.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/ProgressLine.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class Child {
public:
    Child(const std::vector<std::string>& options, bool errorOnTerminal) {
        // Every descriptor closes on exec, so that a second child holds
        // none of the first's open (its input would never end).
        int input[2], output[2], error[2];
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        if (errorOnTerminal) {
            EXPECT_EQ(openpty(&error[0], &error[1], nullptr, nullptr, nullptr), 0);
            fcntl(error[0], F_SETFD, FD_CLOEXEC);
            fcntl(error[1], F_SETFD, FD_CLOEXEC);
        } else {
            EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(input[0], 0);
            dup2(output[1], 1);
            dup2(error[1], 2);
            for (const int fd : {input[0], input[1], output[0], output[1], error[0], error[1]}) {
                close(fd);
            }
            std::vector<char*> argv{const_cast<char*>(CRC32CHECK_PATH)};
            for (const std::string& option : options) {
                argv.push_back(const_cast<char*>(option.c_str()));
            }
            argv.push_back(nullptr);
            execv(CRC32CHECK_PATH, argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        close(error[1]);
        input_ = input[1];
        output_ = output[0];
        error_ = error[0];
    }
    ~Child() {
        for (const int fd : {input_, output_, error_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    // The terminal's width, as a person resizing the window changes it.
    void Resize(unsigned short columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        ASSERT_EQ(ioctl(error_, TIOCSWINSZ, &size), 0);
    }
    void Interrupt() { kill(pid_, SIGINT); }

    void Feed(std::size_t bytes) {
        const std::string block(bytes, 'x');
        ASSERT_EQ(write(input_, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }

    // Reads standard error until it holds `text`; false after 30 s.
    bool AwaitOnError(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (error.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || ReadSome(error_, error, 100) < 0) {
                return false;
            }
        }
        return true;
    }

    // Ends standard input, reads both outputs to their ends and answers
    // the exit status.
    int Finish() {
        close(input_);
        input_ = -1;
        while (ReadSome(output_, output, -1) > 0) {
        }
        while (ReadSome(error_, error, -1) > 0) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int signal = 0;  // the signal that ended the program, once Finish has seen it end

    std::string output;
    std::string error;

private:
    // 1 when it read something, 0 when nothing came within `timeoutMs`, -1
    // at the end (a pseudo-terminal ends with EIO once the child has gone).
    static int ReadSome(int fd, std::string& into, int timeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) == 0) {
            return 0;
        }
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return -1;
        }
        into.append(buffer, static_cast<std::size_t>(got));
        return 1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
};

// On a terminal, a run that lasts shows its line (what is read, the rate)
// and clears it at the end; what standard output gets is unchanged.
TEST(Progress, OnATerminalALongRunShowsALineAndClearsIt) {
    Child child({}, true);
    child.Feed(3 << 20);
    // A draw may come before the program has taken the last of the pipe's
    // bytes: the line awaited is the one that shows them all.
    const std::string line = "\r3.0 MiB, 0 of 1 file, ";
    ASSERT_TRUE(child.AwaitOnError(line)) << child.error;
    child.Feed(1 << 20);
    EXPECT_EQ(child.Finish(), 0);
    EXPECT_EQ(child.output, "C79C659A  -\n");
    const std::size_t shown = child.error.find(line);
    std::string drawn = child.error.substr(shown, child.error.find('\r', shown + 1) - shown);
    drawn.erase(drawn.find_last_not_of(' ') + 1);  // blanks over a longer line before it
    EXPECT_EQ(drawn.substr(drawn.size() - 2), "/s") << ::testing::PrintToString(drawn);
    const std::size_t lastLine = child.error.rfind("\r", child.error.size() - 2);
    ASSERT_NE(lastLine, std::string::npos);
    const std::string clearing = child.error.substr(lastLine);
    EXPECT_EQ(clearing.find_first_not_of(" \r"), std::string::npos) << clearing;
    EXPECT_EQ(clearing.back(), '\r');
}

// The longest stretch of text between two carriage returns.
std::size_t WidestDraw(const std::string& error) {
    std::size_t widest = 0;
    for (std::size_t at = 0; (at = error.find('\r', at)) != std::string::npos;) {
        const std::size_t end = error.find('\r', at + 1);
        widest = std::max(widest, (end == std::string::npos ? error.size() : end) - at - 1);
        at = end == std::string::npos ? error.size() : end;
    }
    return widest;
}

// The line fits the terminal, leaving its last column free, and follows a
// resize: narrow, it is cut; widened, it is whole again.
TEST(Progress, TheLineFitsTheTerminalAndFollowsAResize) {
    Child child({}, true);
    child.Resize(20);
    child.Feed(3 << 20);
    ASSERT_TRUE(child.AwaitOnError("\r3.0 MiB, 0 of 1 f")) << child.error;
    EXPECT_LE(WidestDraw(child.error), 19u) << ::testing::PrintToString(child.error);
    child.Resize(100);
    child.error.clear();
    ASSERT_TRUE(child.AwaitOnError("/s")) << child.error;  // the rate: the line's end
    EXPECT_EQ(child.Finish(), 0);
}

// Ctrl-C takes the line off the screen, and the program ends as an
// interrupted program does.
TEST(Progress, CtrlCClearsTheLineAndEndsWithTheSignal) {
    Child child({}, true);
    child.Feed(3 << 20);
    ASSERT_TRUE(child.AwaitOnError("/s")) << child.error;
    child.Interrupt();
    child.Finish();
    EXPECT_EQ(child.signal, SIGINT);
    const std::size_t lastLine = child.error.rfind("\r", child.error.size() - 2);
    ASSERT_NE(lastLine, std::string::npos);
    const std::string clearing = child.error.substr(lastLine);
    EXPECT_GT(clearing.size(), 20u);
    EXPECT_EQ(clearing.find_first_not_of(" \r"), std::string::npos)
        << ::testing::PrintToString(clearing);
    EXPECT_EQ(clearing.back(), '\r');
}

// --progress shows the line where standard error is not a terminal.
TEST(Progress, ForcedWhereStandardErrorIsAPipe) {
    Child child({"--progress"}, false);
    child.Feed(1 << 20);
    ASSERT_TRUE(child.AwaitOnError("/s")) << child.error;
    EXPECT_EQ(child.Finish(), 0);
}

// Never on a pipe unless asked, never with --no-progress. Nothing can be
// awaited for a line that must not come: both runs outlast the second
// after which it would.
TEST(Progress, NeverOnAPipeNorWhenTurnedOff) {
    Child onAPipe({}, false);
    Child turnedOff({"--no-progress"}, true);
    onAPipe.Feed(1 << 20);
    turnedOff.Feed(1 << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(onAPipe.Finish(), 0);
    EXPECT_EQ(turnedOff.Finish(), 0);
    EXPECT_EQ(onAPipe.error, "");
    EXPECT_EQ(turnedOff.error, "");
}

TEST(Progress, TheLineSaysWhatIsDoneAndWhatIsKnownOfTheWhole) {
    using Totals = cli::ProgressTotals;
    const struct {
        std::int64_t bytes, files;
        double seconds;
        Totals totals;
        const char* line;
    } cases[] = {
        {0, 0, 0, {}, "0 B, 0 files"},
        {1536, 1, 2, {}, "1.5 KiB, 1 file, 768 B/s"},
        {3 << 20,
         2,
         1,
         {std::int64_t{12} << 20, 8},
         "3.0 MiB of 12.0 MiB (25%), 2 of 8 files, 3.0 MiB/s"},
        {std::int64_t{5} << 30, 0, 2, {std::nullopt, 1}, "5.0 GiB, 0 of 1 file, 2.5 GiB/s"},
        // A total known to be nothing: no share of it to show.
        {0, 1, 1, {0, 1}, "0 B, 1 of 1 file, 0 B/s"},
        // A file that grew while read: never past 100%.
        {200, 1, 1, {100, 1}, "200 B of 100 B (100%), 1 of 1 file, 200 B/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::ProgressLine::Text(c.bytes, c.files, c.seconds, c.totals), c.line);
    }
}

}  // namespace
