#pragma once
// Where a check's stream reads its file from: the system, unless a test has
// put a stand-in in place (a slow one, to watch a long check without a file
// as large on the disk).

#include <memory>

#include "engine/cBinaryFileStream.h"

// Puts `opener` in place for the checks that start from now on; answers the
// one it replaces. An empty opener is the system's.
cBinaryFileStream::SourceOpener SetCheckSource(cBinaryFileStream::SourceOpener opener);

// A stream for one check, reading through the source in place.
std::unique_ptr<cBinaryFileStream> NewCheckStream();
