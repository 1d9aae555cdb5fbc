// The colour and font dialogs through the common-dialog seam.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>

#include "dialogs/cCommonDialog.h"
#include "dialogs/Devices.h"
#include "tests/support/win32/ScriptedCommonDialogs.h"

namespace {

using platform::Currency;
using testing_support::ScriptedCommonDialogs;

class ColourFontSeam : public ::testing::Test {
protected:
    ScriptedCommonDialogs scripted;
    cCommonDialog dialog;
};

TEST_F(ColourFontSeam, CustomColoursStartAsTheSystemColours) {
    EXPECT_EQ(dialog.CustomColor(0), static_cast<std::int32_t>(GetSysColor(0)));
    EXPECT_EQ(dialog.CustomColor(15), static_cast<std::int32_t>(GetSysColor(15)));
    EXPECT_EQ(dialog.CustomColor(16), -1);
    EXPECT_EQ(dialog.CustomColor(-1), -1);
    dialog.CustomColor(16, 0x123456);  // ignored
    dialog.CustomColor(-1, 0x123456);
    for (std::int16_t i = 0; i < 16; ++i) {
        EXPECT_EQ(dialog.CustomColor(i), static_cast<std::int32_t>(GetSysColor(i)));
    }
}

TEST_F(ColourFontSeam, CustomColoursGoToTheDialogAndComeBackFromIt) {
    dialog.CustomColor(3, 0x00ABCDEF);
    ScriptedCommonDialogs::respondColour = [](CHOOSECOLORW& record) {
        record.lpCustColors[7] = 0x00112233;  // the user defines a colour
        record.rgbResult = 0x00445566;
    };
    cCommonDialog::ChooseColorArgs args;
    args.Color = 0x000000FF;
    ASSERT_TRUE(dialog.VBChooseColor(args));
    const auto& call = ScriptedCommonDialogs::colourCalls.at(0);
    EXPECT_EQ(call.record.lStructSize, sizeof(void*) == 8 ? 72u : 36u);
    EXPECT_EQ(call.record.hwndOwner, nullptr);
    EXPECT_EQ(call.record.rgbResult, 0x000000FFu);
    EXPECT_EQ(call.customColors[3], 0x00ABCDEFu);
    EXPECT_EQ(args.Color, 0x00445566);
    EXPECT_EQ(dialog.CustomColor(7), 0x00112233);
    EXPECT_EQ(dialog.APIReturn(), 1);
}

TEST_F(ColourFontSeam, ColourFlagWords) {
    const struct {
        cCommonDialog::ChooseColorArgs args;
        DWORD flags;
    } cases[] = {
        {{}, 0x101},
        {{.AnyColor = false}, 0x81},
        {{.FullOpen = true}, 0x103},
        {{.DisableFullOpen = true}, 0x105},
        {{.flags = 0x10}, 0x101},  // caller flags have no effect
    };
    ScriptedCommonDialogs::answer = 0;
    for (const auto& c : cases) {
        auto args = c.args;
        dialog.VBChooseColor(args);
        EXPECT_EQ(ScriptedCommonDialogs::colourCalls.back().record.Flags, c.flags);
    }
}

TEST_F(ColourFontSeam, CancelledOrFailedColourGivesMinusOne) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::ChooseColorArgs args{.Color = 0x00FF00, .Owner = 0x4321};
    EXPECT_FALSE(dialog.VBChooseColor(args));
    EXPECT_EQ(args.Color, -1);
    EXPECT_EQ(ScriptedCommonDialogs::colourCalls.back().record.hwndOwner,
              reinterpret_cast<HWND>(0x4321));
    EXPECT_EQ(dialog.ExtendedError(), 0);

    ScriptedCommonDialogs::answer = 5;
    ScriptedCommonDialogs::extendedError = 0xFFFF;
    EXPECT_FALSE(dialog.VBChooseColor(args));
    EXPECT_EQ(dialog.ExtendedError(), 0xFFFF);
    // A later dialog starts from zero: the old error does not stay behind.
    ScriptedCommonDialogs::answer = 0;
    dialog.VBChooseColor(args);
    EXPECT_EQ(dialog.ExtendedError(), 0);
}

// A font that logs the order in which its properties are used.
class RecordingFont : public dialogs::StdFont {
public:
    mutable std::vector<std::string> log;

    std::string Name() const override { return Log("get Name"), StdFont::Name(); }
    void SetName(const std::string& v) override { Log("set Name"), StdFont::SetName(v); }
    Currency Size() const override { return Log("get Size"), StdFont::Size(); }
    void SetSize(Currency v) override { Log("set Size"), StdFont::SetSize(v); }
    bool Bold() const override { return Log("get Bold"), StdFont::Bold(); }
    void SetBold(bool v) override { Log("set Bold"), StdFont::SetBold(v); }
    bool Italic() const override { return Log("get Italic"), StdFont::Italic(); }
    void SetItalic(bool v) override { Log("set Italic"), StdFont::SetItalic(v); }
    bool Underline() const override { return Log("get Underline"), StdFont::Underline(); }
    void SetUnderline(bool v) override { Log("set Underline"), StdFont::SetUnderline(v); }
    bool Strikethrough() const override { return Log("get Strike"), StdFont::Strikethrough(); }
    void SetStrikethrough(bool v) override { Log("set Strike"), StdFont::SetStrikethrough(v); }
    std::int16_t Weight() const override { return Log("get Weight"), StdFont::Weight(); }
    void SetWeight(std::int16_t v) override { Log("set Weight"), StdFont::SetWeight(v); }

private:
    void Log(const char* what) const { log.push_back(what); }
};

TEST_F(ColourFontSeam, FontRecordFromTheFontObject) {
    RecordingFont font;
    font.SetName("Tahoma");
    font.SetSize(Currency::FromValue(10));
    font.SetItalic(true);
    font.SetWeight(300);
    font.log.clear();
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::ChooseFontArgs args{.CurFont = font};
    EXPECT_FALSE(dialog.VBChooseFont(args));

    const auto& call = ScriptedCommonDialogs::fontCalls.at(0);
    EXPECT_EQ(call.record.lStructSize, sizeof(void*) == 8 ? 104u : 60u);
    EXPECT_EQ(call.record.hDC, nullptr);
    EXPECT_EQ(call.record.Flags, 0x41u);
    EXPECT_EQ(call.record.iPointSize, 100);
    const double twipsPerPixel = dialogs::ScreenTwipsPerPixelY();
    EXPECT_EQ(call.logFont.lfHeight, -static_cast<LONG>(std::lrint(200 / twipsPerPixel)));
    if (twipsPerPixel == 15.0) {
        EXPECT_EQ(call.logFont.lfHeight, -13);
    }
    EXPECT_EQ(call.logFont.lfWeight, 300);
    EXPECT_EQ(call.logFont.lfItalic, 255);
    EXPECT_EQ(call.logFont.lfUnderline, 0);
    EXPECT_STREQ(call.logFont.lfFaceName, L"Tahoma");
    EXPECT_EQ(call.logFont.lfCharSet, 0);
    EXPECT_EQ(call.faceNameChar33, L'\0');
    EXPECT_EQ(font.log,
              (std::vector<std::string>{"get Size", "get Weight", "get Italic", "get Underline",
                                        "get Strike", "get Name", "get Size"}));
    // Written back even though the dialog was cancelled.
    EXPECT_EQ(args.PrinterDC, 0);
    EXPECT_EQ(args.flags, 0x41);
    EXPECT_EQ(font.Name(), "Tahoma");
}

TEST_F(ColourFontSeam, FontFlagWords) {
    dialogs::StdFont font;
    const struct {
        const char* what;
        cCommonDialog::ChooseFontArgs args;
        DWORD flags;
        std::intptr_t printerDC;
    } cases[] = {
        {"defaults", {.CurFont = font}, 0x41, 0},
        {"a printer's DC", {.CurFont = font, .PrinterDC = 0x5555}, 0x42, 0x5555},
        {"colour", {.CurFont = font, .Color = 0xFF}, 0x141, 0},
        {"minimum size", {.CurFont = font, .MinSize = 8}, 0x2041, 0},
        {"maximum size", {.CurFont = font, .MaxSize = 72}, 0x2041, 0},
        {"apply, hook and template dropped", {.CurFont = font, .flags = 0x218}, 0x41, 0},
        {"screen fonts asked", {.CurFont = font, .flags = 0x1}, 0x41, 0},
        {"printer fonts asked", {.CurFont = font, .flags = 0x2}, 0x42, dialogs::CurrentPrinterDC()},
    };
    ScriptedCommonDialogs::answer = 0;
    for (const auto& c : cases) {
        auto args = c.args;
        dialog.VBChooseFont(args);
        EXPECT_EQ(ScriptedCommonDialogs::fontCalls.back().record.Flags, c.flags) << c.what;
        EXPECT_EQ(args.flags, static_cast<std::int32_t>(c.flags)) << c.what;
        EXPECT_EQ(
            reinterpret_cast<std::intptr_t>(ScriptedCommonDialogs::fontCalls.back().record.hDC),
            c.printerDC)
            << c.what;
        EXPECT_EQ(args.PrinterDC, c.printerDC) << c.what;
    }
}

TEST_F(ColourFontSeam, ConfirmedFontIsWrittenBackInOrder) {
    ScriptedCommonDialogs::respondFont = [](CHOOSEFONTW& record) {
        LOGFONTW& chosen = *record.lpLogFont;
        std::memset(chosen.lfFaceName, 0, sizeof chosen.lfFaceName);
        std::wcscpy(chosen.lfFaceName, L"Courier New");
        chosen.lfWeight = 700;
        chosen.lfItalic = 0;
        chosen.lfUnderline = 255;
        chosen.lfStrikeOut = 255;
        record.iPointSize = 105;
        record.nFontType = BOLD_FONTTYPE | SCREEN_FONTTYPE;
        record.rgbColors = 0x00FF00;
        record.Flags |= CF_NOVECTORFONTS;
    };
    RecordingFont font;
    font.SetItalic(true);
    font.log.clear();
    cCommonDialog::ChooseFontArgs args{.CurFont = font, .Color = 0x0000FF};
    ASSERT_TRUE(dialog.VBChooseFont(args));
    const std::vector<std::string> writes(font.log.end() - 7, font.log.end());
    EXPECT_EQ(writes,
              (std::vector<std::string>{"set Bold", "set Italic", "set Strike", "set Underline",
                                        "set Weight", "set Size", "set Name"}));
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Size(), Currency::FromValue(10.5));
    EXPECT_TRUE(font.Bold());
    EXPECT_EQ(font.Weight(), 700);
    EXPECT_FALSE(font.Italic());
    EXPECT_TRUE(font.Underline());
    EXPECT_TRUE(font.Strikethrough());
    EXPECT_EQ(args.Color, 0x00FF00);
    EXPECT_EQ(args.flags, static_cast<std::int32_t>(0x141 | CF_NOVECTORFONTS));
}

TEST_F(ColourFontSeam, AFaceNameLongerThanTheFieldStillEndsInItsNul) {
    dialogs::StdFont font;
    font.SetName(std::string(40, 'F'));
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::ChooseFontArgs args{.CurFont = font};
    dialog.VBChooseFont(args);
    const auto& call = ScriptedCommonDialogs::fontCalls.at(0);
    EXPECT_EQ(std::wstring(call.logFont.lfFaceName), std::wstring(31, L'F'));
}

// A name of characters outside every ANSI code page goes in and comes back
// whole; one cut to the field is never cut inside a character of two units.
TEST_F(ColourFontSeam, FaceNamesGoInAndComeBackWhole) {
    dialogs::StdFont font;
    font.SetName("Schrift 日本 😀");
    ScriptedCommonDialogs::respondFont = [](CHOOSEFONTW& record) {
        std::wcscpy(record.lpLogFont->lfFaceName, L"Mincho 明朝 ✓");
    };
    cCommonDialog::ChooseFontArgs args{.CurFont = font};
    ASSERT_TRUE(dialog.VBChooseFont(args));
    EXPECT_STREQ(ScriptedCommonDialogs::fontCalls.at(0).logFont.lfFaceName, L"Schrift 日本 😀");
    EXPECT_EQ(font.Name(), "Mincho 明朝 ✓");

    font.SetName(std::string(30, 'F') + "😀");  // its second unit would be the 32nd
    ScriptedCommonDialogs::answer = 0;
    dialog.VBChooseFont(args);
    EXPECT_EQ(std::wstring(ScriptedCommonDialogs::fontCalls.at(1).logFont.lfFaceName),
              std::wstring(30, L'F'));
}

TEST_F(ColourFontSeam, CancelledFontLeavesTheFontAndColourAlone) {
    dialogs::StdFont font;
    font.SetName("Arial");
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::ChooseFontArgs args{.CurFont = font, .Color = 0x123};
    EXPECT_FALSE(dialog.VBChooseFont(args));
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(args.Color, 0x123);
    EXPECT_EQ(args.flags, 0x141);
}

}  // namespace
