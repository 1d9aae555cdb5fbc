// Sums "123456789" in memory and the file named on the command line, and
// times the two; joins the CRCs of two ranges into the whole's; catches the engine's error for a
// missing file by its number; on Windows it also asks the dialog wrapper for a file title.
//   consumer FILE   prints "CBF43926 <CRC of FILE>"

#include <cstdint>
#include <cstdio>
#include <span>

#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/RuntimeError.h"
#include "timing/cHiResTimer.h"
#ifdef _WIN32
#include "dialogs/cCommonDialog.h"
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer FILE\n");
        return 2;
    }
    cHiResTimer timer;
    timer.StartTimer();
    const cCRC32 crc;
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const auto inMemory = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(digits));
    cBinaryFileStream stream;
    stream.file(argv[1]);
    const auto ofFile = static_cast<std::uint32_t>(crc.GetFileCrc32(stream));
    timer.StopTimer();
    try {
        cBinaryFileStream missing;
        missing.file("no such file.txt");
        std::fprintf(stderr, "a missing file opened\n");
        return 1;
    } catch (const platform::RuntimeError& error) {
        if (error.Number() != 53) {
            std::fprintf(stderr, "a missing file raised %d\n", static_cast<int>(error.Number()));
            return 1;
        }
    }
#ifdef _WIN32
    cCommonDialog dialog;
    const std::string title = dialog.VBGetFileTitle("C:\\folder\\name.txt");
    if (title.rfind("name", 0) != 0) {  // the extension shows as Explorer is set
        std::fprintf(stderr, "the dialog wrapper gave the title '%s'\n", title.c_str());
        return 1;
    }
#endif
    // Two ranges summed apart join into the whole: "12345" then "6789".
    const auto first = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(std::span(digits, 5)));
    const auto second = static_cast<std::uint32_t>(crc.GetByteArrayCrc32(std::span(digits + 5, 4)));
    const cCRC32::LengthShift afterFour(4);
    if (cCRC32::Combine(first, second, 4) != inMemory ||
        afterFour.Combine(first, second) != inMemory) {
        std::fprintf(stderr, "two ranges did not join into the whole\n");
        return 1;
    }
    std::printf("%08X %08X\n", static_cast<unsigned>(inMemory), static_cast<unsigned>(ofFile));
    return timer.ElapsedTime() >= 0 ? 0 : 1;
}
