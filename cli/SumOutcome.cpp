#include "cli/SumOutcome.h"

#include <new>

#include "cli/ReadCounts.h"
#include "cli/StandardInput.h"
#include "platform/SequentialFile.h"

namespace cli {
namespace {

// A name found in a tree or a list that no longer names a regular file (a
// FIFO or a link to a device swapped in) is never read: reading could wait
// for good or never end.
SumOutcome NotARegularFile(NameOrigin origin) {
    if (origin == NameOrigin::Tree) {
        return {std::nullopt, 0, {}, false, "not a regular file: skipped"};
    }
    return {std::nullopt,
            platform::errors::BadFileNameOrNumber,
            "Not a regular file: not read",
            false,
            {}};
}

}  // namespace

SumOutcome SumOf(FileSummer& summer, const std::string& path, NameOrigin origin) {
    struct Counted {
        ~Counted() { ProcessReadCounts().files.fetch_add(1, std::memory_order_relaxed); }
    } counted;
    try {
        if (origin == NameOrigin::Operand && IsStandardInput(path)) {
            platform::SequentialFile input = platform::SequentialFile::StandardInput();
            return {summer.Sum(input), 0, {}, false, {}};
        }
        platform::SequentialFile file = origin == NameOrigin::Operand
                                            ? platform::SequentialFile::Open(path)
                                            : platform::SequentialFile::OpenWithoutWaiting(path);
        if (origin != NameOrigin::Operand && !file.IsRegularFile()) {
            return NotARegularFile(origin);
        }
        if (origin != NameOrigin::List && file.IsRegularFile() && file.IsStandardOutput()) {
            return {std::nullopt, 0, {}, true, "the output is being written to it: skipped"};
        }
        return {summer.Sum(file), 0, {}, file.ReadableInPieces(), {}};
    } catch (const platform::RuntimeError& error) {
        return {std::nullopt, error.Number(), error.Description(), false, {}};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, platform::errors::OutOfMemory, "not enough memory", false, {}};
    }
}

}  // namespace cli
