// The window as it stands: design, focus, keyboard, tooltips and colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "forms/GuiHandles.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowHarness.h"
#include "window/resources/ResourceIds.h"

namespace {

using testing_support::WindowTest;

struct ExpectedControl {
    const char* name;
    int left, top, width, height;
    const char* tooltip;
};

// In creation order, geometry in twips.
constexpr ExpectedControl kExpected[] = {
    {"cmdCopy", 4560, 840, 615, 615, "copy details to clipboard"},
    {"txtVersion", 1800, 1680, 1935, 315, "File Version"},
    {"txtFileSize", 1080, 960, 2655, 315, "Size of selected file in bytes"},
    {"txtCRC32", 1080, 1320, 2655, 315, "Computed CRC32"},
    {"cmdPick", 4680, 420, 435, 315, "Select File to check"},
    {"txtFileName", 120, 420, 4515, 315, "File to check"},
    {"cmdHash", 3960, 1560, 1215, 495, "Check CRC32 of selected file"},
    {"lblWebLink", 3000, 120, 2175, 255, "Tessivar web site"},
    {"Label1", 240, 1680, 975, 255, ""},
    {"lblFileSize", 240, 960, 735, 255, ""},
    {"lblCRC32", 240, 1320, 735, 255, ""},
    {"lblFilename", 180, 120, 375, 255, ""},
};

TEST_F(WindowTest, StartsEmptyWithTheFocusOnTheCheckButton) {
    EXPECT_EQ(Form().Caption(), "CRC32");
    for (const char* box : {"txtFileName", "txtFileSize", "txtCRC32", "txtVersion"}) {
        EXPECT_EQ(Text(box), "") << box;
    }
    EXPECT_EQ(Focused(), "cmdHash");
    EXPECT_EQ(Form().ClientTwips(), (forms::Rect{0, 0, 5295, 2145}));
}

TEST_F(WindowTest, EveryControlStandsWhereTheDesignPutsIt) {
    int expectedId = 0;
    for (const ExpectedControl& c : kExpected) {
        const HWND control = Form().Control(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(Form().TwipsRect(c.name), (forms::Rect{c.left, c.top, c.width, c.height}))
            << c.name;
        EXPECT_TRUE(IsWindowVisible(control) && IsWindowEnabled(control)) << c.name;
        // Ids follow the creation order.
        const int id = GetDlgCtrlID(control);
        if (expectedId != 0) {
            EXPECT_EQ(id, expectedId) << c.name;
        }
        expectedId = id + 1;
        EXPECT_GT(id, IDCANCEL) << c.name;
    }
}

TEST_F(WindowTest, CaptionsOfLabelsAndButtons) {
    EXPECT_EQ(Text("cmdHash"), "&Check CRC32");
    EXPECT_EQ(Text("cmdPick"), "...");
    EXPECT_EQ(Text("cmdCopy"), "");
    EXPECT_EQ(Text("lblFilename"), "File");
    EXPECT_EQ(Text("lblFileSize"), "File Size:");
    EXPECT_EQ(Text("lblCRC32"), "CRC32");
    EXPECT_EQ(Text("Label1"), "File Version");
    EXPECT_EQ(Text("lblWebLink"), "https://tessivar.example");
}

TEST_F(WindowTest, TooltipsAsDesigned) {
    for (const ExpectedControl& c : kExpected) {
        EXPECT_EQ(Form().Tooltip(c.name), c.tooltip) << c.name;
    }
}

TEST_F(WindowTest, TabAndShiftTabCycleThroughTheSevenFocusableControls) {
    const std::vector<std::string> cycle = {"cmdHash",     "txtFileName", "cmdPick", "txtCRC32",
                                            "txtFileSize", "txtVersion",  "cmdCopy", "cmdHash"};
    for (std::size_t i = 1; i < cycle.size(); ++i) {
        PressKey(VK_TAB);
        EXPECT_EQ(Focused(), cycle[i]) << "forward step " << i;
    }
    for (std::size_t i = cycle.size() - 1; i > 0; --i) {
        PressKey(VK_TAB, true);
        EXPECT_EQ(Focused(), cycle[i - 1]) << "backward step " << i;
    }
}

TEST_F(WindowTest, CheckButtonRunsACheckByClickSpaceEnterAndAltC) {
    const testing_support::TempDir dir;
    const std::string path = dir.Write("typed.bin", testing_support::BytesOf("123456789"));
    const std::function<void()> ways[] = {
        [this] { Click("cmdHash"); },
        [this] {
            SetFocus(Form().Control("cmdHash"));
            PressKey(VK_SPACE);
        },
        [this] {
            SetFocus(Form().Control("cmdHash"));
            PressKey(VK_RETURN);
        },
        [this] {
            SetFocus(Form().Control("txtFileName"));
            PressAltKey('C');
        },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SetText("txtFileName", path);
        SetText("txtCRC32", "");
        ways[i]();
        EXPECT_EQ(Text("txtCRC32"), "CBF43926") << "way " << i;
        EXPECT_EQ(Text("txtFileSize"), "9") << "way " << i;
    }
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, EnterOrEscapeInATextBoxRunsNoButton) {
    const testing_support::TempDir dir;
    SetText("txtFileName", dir.Write("typed.bin", testing_support::BytesOf("abc")));
    for (const char* box : {"txtFileName", "txtFileSize", "txtCRC32", "txtVersion"}) {
        SetFocus(Form().Control(box));
        PressKey(VK_RETURN);
        PressKey(VK_ESCAPE);
    }
    EXPECT_EQ(Text("txtFileSize"), "");
    EXPECT_TRUE(presented.empty());
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(IsWindow(Form().hWnd()));
}

TEST_F(WindowTest, TypedTextStaysAndOtherLabelsRunNothing) {
    SetText("txtCRC32", "typed by hand");
    for (const char* label : {"lblFilename", "lblFileSize", "lblCRC32", "Label1"}) {
        ClickLabel(label);
    }
    EXPECT_EQ(Text("txtCRC32"), "typed by hand");
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(presented.empty());
}

TEST_F(WindowTest, OnlyTheLinkIsPureBlue) {
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const ExpectedControl& c : kExpected) {
        SetTextColor(dc, RGB(1, 2, 3));
        SendMessageW(Form().hWnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Form().Control(c.name)));
        const COLORREF colour = GetTextColor(dc);
        if (std::string(c.name) == "lblWebLink") {
            EXPECT_EQ(colour, RGB(0, 0, 255));
        } else {
            EXPECT_NE(colour, RGB(0, 0, 255)) << c.name;
        }
    }
    DeleteDC(dc);
}

TEST_F(WindowTest, IconsAndTheCopyPicture) {
    const HRSRC image = FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_APPLICATION_IMAGE),
                                      MAKEINTRESOURCEW(3) /* RT_ICON */);
    ASSERT_NE(image, nullptr);
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
    EXPECT_EQ(header->biWidth, 48);
    EXPECT_EQ(header->biHeight, 96);  // colour and mask
    EXPECT_EQ(header->biBitCount, 8);

    const auto icon = reinterpret_cast<HICON>(SendMessageW(Form().hWnd(), WM_GETICON, ICON_BIG, 0));
    EXPECT_NE(icon, nullptr);
    const auto picture = reinterpret_cast<HICON>(
        SendMessageW(Form().Control("cmdCopy"), BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(picture, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(picture, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, MulDiv(32, forms::ScreenDC().Caps(LOGPIXELSX), 96));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

// The copy picture's icon: the design's two 16-colour images for old
// displays, and an image in 32-bit colour with alpha for each size a DPI
// may need.
TEST_F(WindowTest, TheCopyPictureHasAnImageForEverySize) {
    const HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_COPY_PICTURE),
                                      MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    const int count = bytes[4] | bytes[5] << 8;
    std::vector<std::pair<int, int>> images;  // size, bits per pixel
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = bytes + 6 + 14 * i;
        images.emplace_back(entry[0], entry[6] | entry[7] << 8);
    }
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{32, 4},
                                                        {16, 4},
                                                        {16, 32},
                                                        {20, 32},
                                                        {24, 32},
                                                        {32, 32},
                                                        {40, 32},
                                                        {48, 32},
                                                        {64, 32},
                                                        {96, 32}}));
}

// Whether any pixel of the icon's colour bitmap is partly transparent: only
// an image with alpha has such pixels.
bool HasSoftEdges(HICON icon, int size) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = size;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, size, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) {
        const std::uint32_t alpha = pixel >> 24;
        return alpha > 0 && alpha < 255;
    });
}

// At each DPI the copy button shows the image of the size the DPI needs
// (the design's 32 pixels at 96 DPI, scaled; else the largest image below
// that), drawn as it was drawn, with its smooth edges, never one scaled up.
TEST_F(WindowTest, TheCopyPictureIsTheImageOfTheSizeTheDpiNeeds) {
    const struct {
        int dpi;
        int size;
    } cases[] = {{72, 24}, {96, 32}, {120, 40}, {144, 48}, {168, 48}, {192, 64}, {288, 96}};
    for (const auto& c : cases) {
        RECT frame{};
        GetWindowRect(Form().hWnd(), &frame);
        SendMessageW(Form().hWnd(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&frame));
        const auto picture = reinterpret_cast<HICON>(
            SendMessageW(Form().Control("cmdCopy"), BM_GETIMAGE, IMAGE_ICON, 0));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(picture, &info)) << c.dpi;
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_EQ(bitmap.bmWidth, c.size) << c.dpi;
        EXPECT_EQ(bitmap.bmHeight, c.size) << c.dpi;
        EXPECT_TRUE(HasSoftEdges(picture, c.size)) << c.dpi;
    }
}

TEST_F(WindowTest, WindowFontIsTahoma) {
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(Form().Control("txtCRC32"), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    EXPECT_STREQ(logFont.lfFaceName, L"Tahoma");
    EXPECT_EQ(logFont.lfWeight, 400);
    EXPECT_EQ(logFont.lfHeight, -MulDiv(825, forms::ScreenDC().Caps(LOGPIXELSY), 7200));
}

}  // namespace
