#pragma once
// A version step that records the names it looked up, in place for the
// checks that start while it lives: one name per check that ran to its
// last step.

#include <string>
#include <vector>

#include "window/CheckSource.h"

namespace testing_support {

class CountedVersionSteps {
public:
    CountedVersionSteps()
        : previous_(SetCheckVersionStep([](const std::string& path) {
              looked.push_back(path);
              return report::LookUpFileVersion(path);
          })) {
        looked.clear();
    }
    ~CountedVersionSteps() { SetCheckVersionStep(previous_); }
    CountedVersionSteps(const CountedVersionSteps&) = delete;
    CountedVersionSteps& operator=(const CountedVersionSteps&) = delete;

    static inline std::vector<std::string> looked;

private:
    VersionStep previous_;
};

}  // namespace testing_support
