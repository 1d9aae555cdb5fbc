#pragma once
// How many processors this process may run on: those its affinity allows
// (a `taskset`, a job object, a container's CPU set), not those the
// machine has, so that work that computes is spread over no more threads
// than can run at once.

namespace platform {

// At least 1.
unsigned ProcessorsAvailable();

}  // namespace platform
