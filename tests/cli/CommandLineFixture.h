#pragma once
// Runs crc32sum itself, as a user or a script would, in a scratch folder.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandLine : public ::testing::Test {
protected:
    // Runs `command` (a shell command line) in the scratch folder.
    Outcome Shell(const std::string& command) {
        const std::string line = "cd " + Quote(dir.Root().string()) + " && (" + command + ") >" +
                                 Quote(dir.PathOf(".out")) + " 2>" + Quote(dir.PathOf(".err"));
        const int raw = std::system(line.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir.PathOf(".out")),
                Slurp(dir.PathOf(".err"))};
    }
    Outcome Run(const std::string& arguments) {
        return Shell(Quote(CRC32CHECK_PATH) + " " + arguments);
    }
    // Runs `command` with $C naming the program.
    Outcome WithProgram(const std::string& command) {
        return Shell("export C=" + Quote(CRC32CHECK_PATH) + "; " + command);
    }

    void SetUp() override {
        dir.Write("digits.txt", BytesOf("123456789"));
        dir.Write("with blank.txt", BytesOf("hello"));
        dir.Write("empty.bin", {});
    }

    TempDir dir;
};

}  // namespace testing_support
