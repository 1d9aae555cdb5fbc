// The wrapper's records and results, through the common-dialog seam.

#include "dialogs/cCommonDialog.h"

#include <gtest/gtest.h>

#include "platform/RuntimeError.h"
#include "tests/support/win32/ScriptedCommonDialogs.h"

namespace {

using namespace std::string_literals;
using testing_support::ScriptedCommonDialogs;

class FileDialogSeam : public ::testing::Test {
protected:
    const testing_support::RecordedFileDialog& LastCall() {
        EXPECT_FALSE(ScriptedCommonDialogs::calls.empty());
        return ScriptedCommonDialogs::calls.back();
    }

    ScriptedCommonDialogs scripted;
    cCommonDialog dialog;
};

TEST_F(FileDialogSeam, WindowsArgumentsAndAConfirmedChoice) {
    ScriptedCommonDialogs::respond = [](OPENFILENAMEW& record) {
        ScriptedCommonDialogs::Fill(record.lpstrFile, "C:\\data\\report.txt");
        ScriptedCommonDialogs::Fill(record.lpstrFileTitle, "report.txt");
        record.Flags |= OFN_PATHMUSTEXIST;
    };
    cCommonDialog::OpenFileArgs args;
    args.Owner = 0x1234;

    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    const auto& call = LastCall();
    EXPECT_FALSE(call.save);
    // The original record: 76 bytes on 32-bit Windows, 136 with 64-bit pointers.
    EXPECT_EQ(call.record.lStructSize, sizeof(void*) == 8 ? 136u : 76u);
    EXPECT_EQ(call.record.hwndOwner, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(call.record.Flags, 0x1000u);
    EXPECT_EQ(call.filterList, "All (*.*)\0 *.*\0\0"s);
    EXPECT_EQ(call.record.nFilterIndex, 1u);
    EXPECT_EQ(call.record.nMaxFile, 260u);
    EXPECT_EQ(call.record.nMaxFileTitle, 260u);
    EXPECT_EQ(call.fileBuffer, std::string(260, '\0'));
    EXPECT_EQ(call.titleBuffer, std::string(260, '\0'));
    EXPECT_FALSE(call.initialDir.has_value());
    EXPECT_FALSE(call.title.has_value());
    EXPECT_FALSE(call.defaultExt.has_value());
    EXPECT_EQ(call.record.hInstance, nullptr);
    EXPECT_EQ(call.record.lpfnHook, nullptr);
    EXPECT_EQ(call.record.lpstrCustomFilter, nullptr);

    EXPECT_EQ(args.Filename, "C:\\data\\report.txt");
    EXPECT_EQ(args.FileTitle, "report.txt");
    EXPECT_EQ(args.flags, 0x1800);
    EXPECT_EQ(args.FilterIndex, 1);
    EXPECT_EQ(args.Filter, "All (*.*)\0 *.*"s);
    EXPECT_FALSE(args.ReadOnly);
    EXPECT_EQ(dialog.APIReturn(), 1);
    EXPECT_EQ(dialog.ExtendedError(), 0);
}

TEST_F(FileDialogSeam, FlagWords) {
    using Open = cCommonDialog::OpenFileArgs;
    using Save = cCommonDialog::SaveFileArgs;
    const struct {
        const char* what;
        std::function<bool(cCommonDialog&)> show;
        DWORD flags;
    } cases[] = {
        {"open defaults",
         [](cCommonDialog& d) {
             Open a;
             return d.VBGetOpenFileName(a);
         },
         0x1000},
        {"file need not exist",
         [](cCommonDialog& d) {
             Open a;
             a.FileMustExist = false;
             return d.VBGetOpenFileName(a);
         },
         0},
        {"multiselect",
         [](cCommonDialog& d) {
             Open a;
             a.MultiSelect = true;
             return d.VBGetOpenFileName(a);
         },
         0x1200},
        {"read only",
         [](cCommonDialog& d) {
             Open a;
             a.ReadOnly = true;
             return d.VBGetOpenFileName(a);
         },
         0x1001},
        {"hide read only",
         [](cCommonDialog& d) {
             Open a;
             a.HideReadOnly = true;
             return d.VBGetOpenFileName(a);
         },
         0x1004},
        {"hook and template dropped",
         [](cCommonDialog& d) {
             Open a;
             a.flags = 0x60;
             return d.VBGetOpenFileName(a);
         },
         0x1000},
        {"0x8 kept",
         [](cCommonDialog& d) {
             Open a;
             a.flags = 0x8;
             return d.VBGetOpenFileName(a);
         },
         0x1008},
        {"0x100 kept",
         [](cCommonDialog& d) {
             Open a;
             a.flags = 0x100;
             return d.VBGetOpenFileName(a);
         },
         0x1100},
        {"0x80 and explorer kept",
         [](cCommonDialog& d) {
             Open a;
             a.flags = 0x80080;
             return d.VBGetOpenFileName(a);
         },
         0x81080},
        {"save defaults",
         [](cCommonDialog& d) {
             Save a;
             return d.VBGetSaveFileName(a);
         },
         0x6},
        {"save without prompt",
         [](cCommonDialog& d) {
             Save a;
             a.OverWritePrompt = false;
             return d.VBGetSaveFileName(a);
         },
         0x4},
        {"save caller bits",
         [](cCommonDialog& d) {
             Save a;
             a.flags = 0x68;
             return d.VBGetSaveFileName(a);
         },
         0xE},
    };
    for (const auto& c : cases) {
        ScriptedCommonDialogs::answer = 0;
        c.show(dialog);
        EXPECT_EQ(LastCall().record.Flags, c.flags) << c.what;
    }
}

TEST_F(FileDialogSeam, TextsGoInAsGivenAndOwnerMinusOneMeansNone) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::SaveFileArgs args;
    args.Filename = "draft.txt";
    args.FileTitle = "draft";
    args.Filter = "Text: *.txt|All|*.*";
    args.FilterIndex = 2;
    args.InitDir = "C:\\work";
    args.DlgTitle = "Save the draft";
    args.DefaultExt = "txt";
    dialog.VBGetSaveFileName(args);

    const auto& call = LastCall();
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.record.hwndOwner, nullptr);
    EXPECT_EQ(call.filterList, "Text\0 *.txt\0All\0*.*\0\0"s);
    EXPECT_EQ(call.record.nFilterIndex, 2u);
    EXPECT_EQ(call.fileBuffer, "draft.txt" + std::string(251, '\0'));
    EXPECT_EQ(call.titleBuffer, "draft" + std::string(255, '\0'));
    EXPECT_EQ(call.initialDir, "C:\\work");
    EXPECT_EQ(call.title, "Save the draft");
    EXPECT_EQ(call.defaultExt, "txt");
}

TEST_F(FileDialogSeam, CancelClearsTheOutputs) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::OpenFileArgs open;
    open.Filename = "x.txt";
    open.FileTitle = "x";
    open.flags = 0x8;
    EXPECT_FALSE(dialog.VBGetOpenFileName(open));
    EXPECT_EQ(open.Filename, "");
    EXPECT_EQ(open.FileTitle, "");
    EXPECT_EQ(open.flags, 0);
    EXPECT_EQ(open.FilterIndex, -1);
    EXPECT_EQ(open.Filter, "");
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.ExtendedError(), 0);
    EXPECT_EQ(ScriptedCommonDialogs::extendedErrorCalls, 0);

    cCommonDialog::SaveFileArgs save;
    EXPECT_FALSE(dialog.VBGetSaveFileName(save));
    EXPECT_EQ(save.FilterIndex, 0);
    EXPECT_EQ(save.Filter, "");
}

TEST_F(FileDialogSeam, AnAnswerOtherThanZeroOrOneFetchesTheExtendedError) {
    ScriptedCommonDialogs::answer = 2;
    ScriptedCommonDialogs::extendedError = 0x3003;  // FNERR_BUFFERTOOSMALL
    cCommonDialog::OpenFileArgs args;
    EXPECT_FALSE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(dialog.APIReturn(), 2);
    EXPECT_EQ(dialog.ExtendedError(), 0x3003);
    EXPECT_EQ(args.FilterIndex, -1);

    // The next dialog starts from zero again.
    ScriptedCommonDialogs::answer = 0;
    EXPECT_FALSE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.ExtendedError(), 0);
}

TEST_F(FileDialogSeam, ReadOnlyComesBackSetButIsNeverCleared) {
    ScriptedCommonDialogs::respond = [](OPENFILENAMEW& record) {
        ScriptedCommonDialogs::Fill(record.lpstrFile, "C:\\a.txt");
        record.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    };
    cCommonDialog::OpenFileArgs ticked;
    ticked.ReadOnly = true;
    ASSERT_TRUE(dialog.VBGetOpenFileName(ticked));
    EXPECT_TRUE(ticked.ReadOnly);
    EXPECT_EQ(ticked.flags & OFN_READONLY, 0);

    ScriptedCommonDialogs::respond = [](OPENFILENAMEW& record) {
        ScriptedCommonDialogs::Fill(record.lpstrFile, "C:\\a.txt");
        record.Flags |= OFN_READONLY;
    };
    cCommonDialog::OpenFileArgs unticked;
    ASSERT_TRUE(dialog.VBGetOpenFileName(unticked));
    EXPECT_TRUE(unticked.ReadOnly);
}

TEST_F(FileDialogSeam, ChosenFilterEntryComesBack) {
    ScriptedCommonDialogs::respond = [](OPENFILENAMEW& record) {
        ScriptedCommonDialogs::Fill(record.lpstrFile, "C:\\a.bin");
        record.nFilterIndex = 2;
    };
    cCommonDialog::OpenFileArgs args;
    args.Filter = "Text|*.txt|Binary|*.bin";
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(args.FilterIndex, 2);
    EXPECT_EQ(args.Filter, "Binary\0*.bin"s);
}

TEST_F(FileDialogSeam, NamesOverTheBufferFailWithError5BeforeAnyDialog) {
    cCommonDialog::OpenFileArgs args;
    args.Filename = std::string(261, 'a');
    args.flags = 0x8;
    try {
        dialog.VBGetOpenFileName(args);
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 5);
    }
    EXPECT_TRUE(ScriptedCommonDialogs::calls.empty());
    EXPECT_EQ(args.Filename, std::string(261, 'a'));
    EXPECT_EQ(args.flags, 0x8);
    EXPECT_EQ(dialog.APIReturn(), 0);

    cCommonDialog::SaveFileArgs title;
    title.FileTitle = std::string(261, 't');
    EXPECT_THROW(dialog.VBGetSaveFileName(title), platform::RuntimeError);
    EXPECT_TRUE(ScriptedCommonDialogs::calls.empty());
}

TEST_F(FileDialogSeam, ANameOfExactly260CharactersStillEndsInANul) {
    ScriptedCommonDialogs::answer = 0;
    cCommonDialog::OpenFileArgs args;
    args.Filename = std::string(260, 'a');
    dialog.VBGetOpenFileName(args);
    const auto& call = LastCall();
    EXPECT_EQ(call.fileBuffer, std::string(260, 'a'));
    EXPECT_EQ(call.record.lpstrFile[260], L'\0');
}

// Names go in and come back as UTF-16, whatever the ANSI code page: no
// best-fit name ("ｃopy.exe" as "copy.exe") can come back.
TEST_F(FileDialogSeam, NamesOutsideEveryCodePageGoInAndComeBackWhole) {
    const std::string name = "C:\\Daten\\ｃopy vër ✓ 日本 😀.exe";
    ScriptedCommonDialogs::respond = [name](OPENFILENAMEW& record) {
        ScriptedCommonDialogs::Fill(record.lpstrFile, name);
        ScriptedCommonDialogs::Fill(record.lpstrFileTitle, "ｃopy vër ✓ 日本 😀.exe");
    };
    cCommonDialog::OpenFileArgs args;
    args.Filename = "ä 日本.txt";
    args.Filter = "Bilder 日本|*.png";
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(LastCall().fileBuffer.substr(0, 13), "ä 日本.txt");
    EXPECT_EQ(LastCall().filterList, "Bilder 日本\0*.png\0\0"s);
    EXPECT_EQ(args.Filename, name);
    EXPECT_EQ(args.FileTitle, "ｃopy vër ✓ 日本 😀.exe");
    EXPECT_EQ(args.Filter, "Bilder 日本\0*.png"s);
    // 260 characters fit, however many bytes they take in UTF-8.
    std::string fits(86, 'a');
    for (int i = 0; i < 43; ++i) {
        fits += "日本😀";  // four UTF-16 units, ten bytes
    }
    fits += "ab";
    args.Filename = fits;
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    args.Filename = fits + "c";
    EXPECT_THROW(dialog.VBGetOpenFileName(args), platform::RuntimeError);
}

TEST(VBGetFileTitle, AnswersThePlatformsTitleOrEmptyText) {
    cCommonDialog dialog;
    EXPECT_EQ(dialog.VBGetFileTitle("C:\\some folder\\report.txt"), "report.txt");
    EXPECT_EQ(dialog.VBGetFileTitle("C:\\bad|name\\x*.txt"), "");
    EXPECT_EQ(dialog.APIReturn(), 0);
}

}  // namespace
