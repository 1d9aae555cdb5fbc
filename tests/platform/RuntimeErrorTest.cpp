#include "platform/RuntimeError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/FileServices.h"
#include "platform/OsError.h"
#include "tests/support/TempDir.h"

namespace {

using platform::RuntimeError;

// Every number the runtime has a standard text for, in the runtime's own
// wording, and one it has none for.
TEST(RuntimeError, EmptyDescriptionTakesTheStandardText) {
    const struct {
        std::int32_t number;
        const char* description;
    } cases[] = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {521, "Can't open Clipboard"},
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

// Every system code the mapping knows, and one it does not.
TEST(OsError, SystemCodesMapToRuntimeNumbers) {
    const struct {
        unsigned long code;
        std::int32_t number;
    } cases[] = {
#ifdef _WIN32
        {ERROR_FILE_NOT_FOUND, 53},   {ERROR_PATH_NOT_FOUND, 76},
        {ERROR_DIRECTORY, 76},        {ERROR_TOO_MANY_OPEN_FILES, 67},
        {ERROR_ACCESS_DENIED, 70},    {ERROR_SHARING_VIOLATION, 70},
        {ERROR_LOCK_VIOLATION, 70},   {ERROR_WRITE_PROTECT, 70},
        {ERROR_INVALID_HANDLE, 52},   {ERROR_INVALID_NAME, 52},
        {ERROR_BAD_PATHNAME, 52},     {ERROR_FILENAME_EXCED_RANGE, 52},
        {ERROR_NOT_ENOUGH_MEMORY, 7}, {ERROR_OUTOFMEMORY, 7},
        {ERROR_INVALID_DRIVE, 68},    {ERROR_BAD_UNIT, 68},
        {ERROR_DEV_NOT_EXIST, 68},    {ERROR_BAD_NETPATH, 68},
        {ERROR_BAD_NET_NAME, 68},     {ERROR_NOT_READY, 71},
        {ERROR_HANDLE_EOF, 62},       {ERROR_HANDLE_DISK_FULL, 61},
        {ERROR_DISK_FULL, 61},        {ERROR_CRC, 57},
        {ERROR_READ_FAULT, 57},       {ERROR_GEN_FAILURE, 57},
        {ERROR_IO_DEVICE, 57},        {ERROR_FILE_EXISTS, 58},
        {ERROR_ALREADY_EXISTS, 58},   {ERROR_INVALID_PARAMETER, 5},
        {ERROR_CANCELLED, 75},
#else
        {ENOENT, 53},       {ENOTDIR, 76},   {ELOOP, 76},  {EMFILE, 67},  {ENFILE, 67},
        {EACCES, 70},       {EPERM, 70},     {EROFS, 70},  {ETXTBSY, 70}, {EBADF, 52},
        {ENAMETOOLONG, 52}, {ENOMEM, 7},     {ENXIO, 68},  {ENODEV, 68},  {ENOMEDIUM, 71},
        {EIO, 57},          {ENOSPC, 61},    {EDQUOT, 61}, {EEXIST, 58},  {EINVAL, 5},
        {EISDIR, 75},       {ECANCELED, 75},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::RuntimeNumberForOsError(c.code), c.number) << "code " << c.code;
    }
}

#ifndef _WIN32
// A name that resolves through links forever is a path that cannot be found.
TEST(OsError, ASymbolicLinkLoopIsPathNotFound) {
    const testing_support::TempDir dir;
    const std::string loop = dir.PathOf("loop");
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    try {
        platform::OpenBinaryRead(platform::FreeFile(), loop);
        FAIL() << "a symbolic link loop was opened";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), 76);
    }
}
#endif

}  // namespace
