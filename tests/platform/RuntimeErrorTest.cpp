#include "platform/RuntimeError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/OsError.h"

namespace {

using platform::RuntimeError;

TEST(RuntimeError, EmptyDescriptionTakesTheStandardText) {
    const struct {
        std::int32_t number;
        const char* description;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {9999, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        const RuntimeError error(c.number, "Source");
        EXPECT_EQ(error.Description(), c.description) << c.number;
        EXPECT_STREQ(error.what(), c.description) << c.number;
    }
}

TEST(RuntimeError, CarriesNumberSourceAndItsOwnDescription) {
    const RuntimeError error(1001, "CRC32Check.File", "Something specific");
    EXPECT_EQ(error.Number(), 1001);
    EXPECT_EQ(error.Source(), "CRC32Check.File");
    EXPECT_EQ(error.Description(), "Something specific");
}

TEST(RuntimeError, RuntimeFailuresNameTheApplicationAsSource) {
    try {
        platform::RaiseRuntimeError(53);
        FAIL() << "nothing raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), 53);
        EXPECT_EQ(error.Source(), platform::ExecutableName());
    }
}

TEST(RuntimeError, ExecutableNameHasNoDirectoryOrExtension) {
    EXPECT_EQ(platform::ExecutableName(), "platform_tests");
}

TEST(OsError, SystemCodesMapToRuntimeNumbers) {
#ifdef _WIN32
    const struct {
        unsigned long code;
        std::int32_t number;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, 53},      {ERROR_PATH_NOT_FOUND, 76},   {ERROR_ACCESS_DENIED, 70},
        {ERROR_SHARING_VIOLATION, 70},   {ERROR_INVALID_HANDLE, 52},   {ERROR_INVALID_NAME, 52},
        {ERROR_TOO_MANY_OPEN_FILES, 67}, {ERROR_NOT_READY, 71},        {ERROR_INVALID_DRIVE, 68},
        {ERROR_HANDLE_EOF, 62},          {ERROR_INVALID_PARAMETER, 5}, {ERROR_CANCELLED, 75},
    };
#else
    const struct {
        unsigned long code;
        std::int32_t number;
    } cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70},    {EPERM, 70}, {EBADF, 52},  {EMFILE, 67},
        {ENXIO, 68},  {EIO, 57},     {ENOMEDIUM, 71}, {EINVAL, 5}, {EISDIR, 75}, {ECANCELED, 75},
    };
#endif
    for (const auto& c : cases) {
        EXPECT_EQ(platform::RuntimeNumberForOsError(c.code), c.number) << "code " << c.code;
    }
}

}  // namespace
