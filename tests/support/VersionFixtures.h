#pragma once
// The version fixtures (resource-only program files built beside the tests)
// and what the version lookup must find in them.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The path of a fixture, in the folder of the running test program.
std::string FixturePath(const std::string& name);

struct VersionFixture {
    const char* file;
    std::string version;
    std::int32_t translation;
};

// Every fixture that has version information.
const std::vector<VersionFixture>& VersionFixtures();

}  // namespace testing_support
