#pragma once
// Where a name to sum came from, which decides what it may name and how it
// is opened.

namespace cli {

enum class NameOrigin {
    // Named on the command line: kStandardInput is standard input, and a
    // FIFO or a device is read, waiting for its writer as the *sum tools do.
    Operand,
    // Found by the walk of a tree: a regular file when it was listed; if it
    // is something else when opened (swapped meanwhile), it is skipped with
    // a note, never read.
    Tree,
    // Read from a checksum list: a file of that name, "-" included; one
    // that is not a regular file when opened cannot be verified.
    List,
};

}  // namespace cli
