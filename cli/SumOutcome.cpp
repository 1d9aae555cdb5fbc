#include "cli/SumOutcome.h"

#include <algorithm>
#include <new>

#include "cli/ReadCounts.h"
#include "cli/StandardInput.h"
#include "platform/SequentialFile.h"

namespace cli {
namespace {

SumOutcome Failure(std::int32_t number, const std::string& description) {
    SumOutcome outcome;
    outcome.error = number;
    outcome.description = description;
    return outcome;
}

SumOutcome Skipped(const std::string& why) {
    SumOutcome outcome;
    outcome.skipped = why;
    return outcome;
}

// A name found in a tree or a list that no longer names a regular file (a
// FIFO or a link to a device swapped in) is never read: reading could wait
// for good or never end.
SumOutcome NotARegularFile(NameOrigin origin) {
    return origin == NameOrigin::Tree
               ? Skipped("not a regular file: skipped")
               : Failure(platform::errors::BadFileNameOrNumber, "Not a regular file: not read");
}

// One range read from where it starts, or every part of a size: a file
// read by position is read part by part, as fast as a whole file; anything
// else (standard input, a pipe) once, in order, its size known at its end.
SumOutcome PartsOf(FileSummer& summer, platform::SequentialFile& file, const PartPlan& plan) {
    SumOutcome outcome;
    if (!file.ReadableInPieces()) {
        if (plan.range) {
            return Failure(platform::errors::BadFileMode,
                           "cannot be read at an offset: no range of it can be summed");
        }
        std::int64_t start = 0;
        for (const FileSum& sum : summer.SumInParts(file, plan.partSize)) {
            outcome.parts.push_back({start, sum, 0});
            start += sum.length;
        }
        for (PartSum& part : outcome.parts) {
            part.size = start;
        }
        outcome.sum = FileSum{0, start};
        return outcome;
    }
    const std::int64_t size = file.SizeHint();
    if (plan.range && plan.start > size) {
        return Failure(platform::errors::InputPastEndOfFile,
                       "the range starts past the end (" + std::to_string(size) + " bytes)");
    }
    const std::int64_t first = plan.range ? plan.start : 0;
    const std::int64_t end =
        plan.range && plan.length ? first + std::min(*plan.length, size - first) : size;
    const std::int64_t step = plan.range ? std::max<std::int64_t>(end - first, 1) : plan.partSize;
    std::int64_t read = 0;
    for (std::int64_t start = first; start < end || outcome.parts.empty(); start += step) {
        const std::int64_t length = std::min(step, end - start);
        const FileSum sum = summer.SumRange(file, start, length);
        outcome.parts.push_back({start, sum, size});
        read += sum.length;
        if (sum.length < length) {
            break;  // cut while read: the parts end where the file now does
        }
    }
    outcome.sum = FileSum{0, read};
    outcome.regularFile = true;
    return outcome;
}

SumOutcome Attempt(FileSummer& summer, const std::string& path, NameOrigin origin,
                   const PartPlan& plan) {
    try {
        const bool input = origin == NameOrigin::Operand && IsStandardInput(path);
        platform::SequentialFile file = input ? platform::SequentialFile::StandardInput()
                                        : origin == NameOrigin::Operand
                                            ? platform::SequentialFile::Open(path)
                                            : platform::SequentialFile::OpenWithoutWaiting(path);
        if (!input && origin != NameOrigin::Operand && !file.IsRegularFile()) {
            return NotARegularFile(origin);
        }
        if (!input && origin != NameOrigin::List && file.IsRegularFile() &&
            file.IsStandardOutput()) {
            return Skipped("the output is being written to it: skipped");
        }
        if (!plan.Whole()) {
            return PartsOf(summer, file, plan);
        }
        return {summer.Sum(file), 0, {}, file.ReadableInPieces(), {}, {}};
    } catch (const platform::RuntimeError& error) {
        return Failure(error.Number(), error.Description());
    } catch (const std::bad_alloc&) {
        return Failure(platform::errors::OutOfMemory, "not enough memory");
    }
}

}  // namespace

SumOutcome SumOf(FileSummer& summer, const std::string& path, NameOrigin origin,
                 const PartPlan& plan) {
    SumOutcome outcome = Attempt(summer, path, origin, plan);
    if (!outcome.ShortOfDescriptors()) {
        ProcessReadCounts().files.fetch_add(1, std::memory_order_relaxed);
    }
    return outcome;
}

}  // namespace cli
