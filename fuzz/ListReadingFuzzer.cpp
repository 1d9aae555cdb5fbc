// Fuzz target: a checksum list as crc32sum -c reads it (byte-order mark,
// line ends, over-long lines, both formats, escapes), from arbitrary bytes
// written to a file. Lists come from strangers: reading one must answer or
// refuse, never touch memory outside what it owns, and every entry read
// must be one the program can write again as the same name and checksum.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/ChecksumList.h"
#include "cli/LineReader.h"
#include "fuzz/ScratchFile.h"
#include "platform/RuntimeError.h"
#include "platform/SequentialFile.h"

namespace {

// A broken promise is a finding: stop as a crash does.
void Require(bool holds, const char* what, const std::string& line) {
    if (!holds) {
        std::fprintf(stderr, "%s: line of %zu bytes\n", what, line.size());
        std::abort();
    }
}

void CheckLine(const std::string& text) {
    cli::ListEntry entry;
    if (cli::ParseListLine(text, entry) != cli::LineKind::Entry) {
        return;
    }
    Require(!entry.name.empty(), "an entry without a name", text);
    cli::ListEntry again;
    const std::string written = cli::SumLine(entry.name, entry.crc);
    Require(cli::ParseListLine(written, again) == cli::LineKind::Entry, "a sum line unread", text);
    Require(again.name == entry.name && again.crc == entry.crc, "a sum line read back as another",
            text);
    Require(cli::ShownName(entry.name).find('\n') == std::string::npos, "a shown name of two lines",
            text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string path = scratch.Write(data, size);
    try {
        platform::SequentialFile file = platform::SequentialFile::Open(path);
        cli::LineReader lines(file);
        while (const auto line = lines.Next()) {
            CheckLine(line->text);
            if (line->tooLong) {
                break;
            }
        }
    } catch (const platform::RuntimeError&) {
        // A list that cannot be read is refused, as crc32sum refuses it.
    }
    return 0;
}
