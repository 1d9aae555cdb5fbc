#include "window/CheckSource.h"

#include <mutex>
#include <utility>

namespace {

// Set on the window's thread, read by each check's worker as it starts.
std::mutex& SourceLock() {
    static std::mutex lock;
    return lock;
}

cBinaryFileStream::SourceOpener& SourceInPlace() {
    static cBinaryFileStream::SourceOpener opener;
    return opener;
}

VersionStep& StepInPlace() {
    static VersionStep step;
    return step;
}

}  // namespace

cBinaryFileStream::SourceOpener SetCheckSource(cBinaryFileStream::SourceOpener opener) {
    const std::lock_guard hold(SourceLock());
    return std::exchange(SourceInPlace(), std::move(opener));
}

std::unique_ptr<cBinaryFileStream> NewCheckStream() {
    const std::lock_guard hold(SourceLock());
    if (!SourceInPlace()) {
        return std::make_unique<cBinaryFileStream>();
    }
    return std::make_unique<cBinaryFileStream>(SourceInPlace());
}

VersionStep SetCheckVersionStep(VersionStep step) {
    const std::lock_guard hold(SourceLock());
    return std::exchange(StepInPlace(), std::move(step));
}

VersionStep CheckVersionStep() {
    const std::lock_guard hold(SourceLock());
    if (!StepInPlace()) {
        return [](const std::string& path) { return report::LookUpFileVersion(path); };
    }
    return StepInPlace();
}
