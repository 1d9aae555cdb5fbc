// Runs a fuzz target without a fuzzing engine: every file named on the
// command line, and every file in a folder named there, is handed to the
// target once. Used where libFuzzer is not linked (every build but the
// fuzzing one), so that the kept findings replay as an ordinary test.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Utf8Path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", platform::Utf8FromPath(file).c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    bool allRead = true;
    for (int i = 1; i < argc; ++i) {
        const fs::path named = platform::PathFromUtf8(argv[i]);
        std::error_code error;
        if (fs::is_directory(named, error)) {
            for (const auto& entry : fs::directory_iterator(named)) {
                if (entry.is_regular_file()) {
                    allRead &= Replay(entry.path());
                    ++replayed;
                }
            }
        } else if (fs::is_regular_file(named, error)) {
            allRead &= Replay(named);
            ++replayed;
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            allRead = false;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return allRead && replayed > 0 ? 0 : 1;
}
