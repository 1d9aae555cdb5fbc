#include "window/frmTestCRC32Design.h"

#include <array>

#include "report/WebSite.h"
#include "window/resources/ResourceIds.h"

namespace {

using forms::ControlDesign;
using forms::ControlKind;

constexpr auto Label = ControlKind::Label;
constexpr auto TextBox = ControlKind::TextBox;
constexpr auto Button = ControlKind::PushButton;
constexpr std::int32_t kPureBlue = 0x00FF0000;  // 0x00BBGGRR

// The twelve controls in creation order. Geometry in twips.
// clang-format off
constexpr std::array<ControlDesign, 12> kControls{{
    // name          kind     caption          tooltip                           left  top   width height tab picture            colour
    {"cmdCopy",      Button,  "",              "copy details to clipboard",      4560, 840,  615,  615,   11, IDI_COPY_PICTURE},
    {"txtVersion",   TextBox, "",              "File Version",                   1800, 1680, 1935, 315,   8},
    {"txtFileSize",  TextBox, "",              "Size of selected file in bytes", 1080, 960,  2655, 315,   5},
    {"txtCRC32",     TextBox, "",              "Computed CRC32",                 1080, 1320, 2655, 315,   4},
    {"cmdPick",      Button,  "...",           "Select File to check",           4680, 420,  435,  315,   3},
    {"txtFileName",  TextBox, "",              "File to check",                  120,  420,  4515, 315,   1},
    {"cmdHash",      Button,  "&Check CRC32",  "Check CRC32 of selected file",   3960, 1560, 1215, 495,   0},
    {"lblWebLink",   Label,   report::kWebSiteAddress, "Tessivar web site",              3000, 120,  2175, 255,   10, 0, kPureBlue},
    {"Label1",       Label,   "File Version",  "",                               240,  1680, 975,  255,   9},
    {"lblFileSize",  Label,   "File Size:",    "",                               240,  960,  735,  255,   7},
    {"lblCRC32",     Label,   "CRC32",         "",                               240,  1320, 735,  255,   6},
    {"lblFilename",  Label,   "File",          "",                               180,  120,  375,  255,   2},
}};
// clang-format on

// Which label names which box, as a screen reader reads them.
constexpr std::array<forms::LabelFor, 4> kLabels{{
    {"lblFilename", "txtFileName"},
    {"lblCRC32", "txtCRC32"},
    {"lblFileSize", "txtFileSize"},
    {"Label1", "txtVersion"},
}};

}  // namespace

const forms::FormDesign kFrmTestCRC32Design{
    .name = "frmTestCRC32",
    .caption = "CRC32",
    .clientWidth = 5295,
    .clientHeight = 2145,
    .clientLeft = 4110,
    .clientTop = 2355,
    .font = {.name = "Tahoma",
             .points = 8.25,
             .weight = 400,
             .charset = 0,
             .italic = false,
             .underline = false,
             .strikethrough = false},
    .iconResource = IDI_APPLICATION_ICON,
    .controls = kControls,
    .labels = kLabels,
};
