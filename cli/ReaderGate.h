#pragma once
// What a job learns from the pool that runs it: whether one more thread
// may read beside it (a large file's helper), and whether it may read on,
// within the count of readers the pool keeps.

namespace cli {

class ReaderGate {
public:
    // Answers true when one more reader may start; each true is matched by
    // one EndExtraReader when that reader is done.
    virtual bool TryExtraReader() = 0;
    virtual void EndExtraReader() = 0;
    // Called between a file's reads: returns when this reader may read on
    // (it waits while the count of readers leaves it out).
    virtual void Pace() = 0;

protected:
    ~ReaderGate() = default;
};

}  // namespace cli
