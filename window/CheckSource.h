#pragma once
// Where a check's stream reads its file from, and how it looks the file's
// version up: the system, unless a test has put a stand-in in place (a slow
// disk, to watch a long check without a file as large on the disk; a
// version step that counts its calls).

#include <functional>
#include <memory>
#include <string>

#include "engine/cBinaryFileStream.h"
#include "report/FileVersionLookup.h"

// Puts `opener` in place for the checks that start from now on; answers the
// one it replaces. An empty opener is the system's.
cBinaryFileStream::SourceOpener SetCheckSource(cBinaryFileStream::SourceOpener opener);

// A stream for one check, reading through the source in place.
std::unique_ptr<cBinaryFileStream> NewCheckStream();

// The version step of a check: report::LookUpFileVersion unless a stand-in
// is in place. A check takes the step in place when it starts and holds
// its copy until its worker ends.
using VersionStep = std::function<report::FileVersion(const std::string& path)>;

// Puts `step` in place for the checks that start from now on; answers the
// one it replaces. An empty step is the system's.
VersionStep SetCheckVersionStep(VersionStep step);

// The step in place.
VersionStep CheckVersionStep();
