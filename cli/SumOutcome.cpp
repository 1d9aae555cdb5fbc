#include "cli/SumOutcome.h"

#include "cli/ReadCounts.h"
#include "cli/StandardInput.h"
#include "platform/SequentialFile.h"

namespace cli {

SumOutcome SumOf(FileSummer& summer, const std::string& path) {
    struct Counted {
        ~Counted() { ProcessReadCounts().files.fetch_add(1, std::memory_order_relaxed); }
    } counted;
    try {
        platform::SequentialFile file = IsStandardInput(path)
                                            ? platform::SequentialFile::StandardInput()
                                            : platform::SequentialFile::Open(path);
        return {summer.Sum(file), 0, {}, file.ReadableInPieces()};
    } catch (const platform::RuntimeError& error) {
        return {std::nullopt, error.Number(), error.Description()};
    }
}

}  // namespace cli
