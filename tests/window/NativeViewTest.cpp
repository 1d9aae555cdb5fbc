// A 32-bit window on 64-bit Windows: a path typed under the system folder
// shows the size, CRC-32 and version of the file it names, the one 64-bit
// programs see, not its 32-bit copy. Run by tests/wow64/native-view-test.sh
// in a 64-bit prefix, which gives the figures 64-bit programs see.

#include <gtest/gtest.h>

#include "tests/support/win32/NativeView.h"
#include "tests/window/WindowHarness.h"

namespace {

class NativeView : public testing_support::WindowTest {};

TEST_F(NativeView, APathTypedUnderTheSystemFolderShowsTheNamedFile) {
    const testing_support::NativeViewFile file = testing_support::NativeViewFromEnvironment();
    SetText("txtFileName", file.path);
    Click("cmdHash");
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(Text("txtFileName"), file.path);
    EXPECT_EQ(Text("txtFileSize"), std::to_string(file.size));
    EXPECT_EQ(Text("txtCRC32"), file.crc);
    EXPECT_EQ(Text("txtVersion"), file.version);
}

}  // namespace
