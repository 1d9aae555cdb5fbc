#pragma once
// Plain in/out arguments in front of the Windows common dialogs. Each
// dialog operation reads its arguments, shows the dialog modally and, when
// the user confirms, writes the results back into the same arguments; it
// answers true when the user confirmed. Cancel and failure answer false and
// are never raised: the platform's return value stays in APIReturn and, for
// a value other than 0 and 1, its extended error code in ExtendedError.
//
// Texts are UTF-8; the dialogs are the ANSI entry points, so texts are
// converted to the system's ANSI code page and back (UTF-8 under the
// program's manifest, where every name round-trips).

#include <cstdint>
#include <string>

class cCommonDialog {
public:
    // The filter the file dialogs offer when the caller names none.
    static constexpr const char* kAllFilesFilter = "All (*.*)| *.*";
    static constexpr std::intptr_t kNoOwner = -1;

    // Arguments shared by the open and save dialogs, with their defaults.
    struct FileDialogArgs {
        std::string Filename;                  // in: proposed name; out: the chosen path
        std::string FileTitle;                 // in: initial title buffer; out: name without folder
        std::string Filter = kAllFilesFilter;  // entries separated by "|" or ":"
        std::int32_t FilterIndex = 1;          // counted from 1
        std::string InitDir;
        std::string DlgTitle;
        std::string DefaultExt;
        std::intptr_t Owner = kNoOwner;  // owner window handle; -1: none
        std::int32_t flags = 0;          // further OFN_ bits in; the dialog's flags out
    };
    struct OpenFileArgs : FileDialogArgs {
        bool FileMustExist = true;
        bool MultiSelect = false;
        bool ReadOnly = false;  // set true when the user ticked the box; never cleared
        bool HideReadOnly = false;
    };
    struct SaveFileArgs : FileDialogArgs {
        bool OverWritePrompt = true;
    };

    std::int32_t APIReturn() const { return apiReturn; }
    std::int32_t ExtendedError() const { return extendedError; }

    // A Filename or FileTitle of more than 260 characters raises error 5
    // before any dialog is shown.
    bool VBGetOpenFileName(OpenFileArgs& args);
    bool VBGetSaveFileName(SaveFileArgs& args);
    // The platform's display title for a path, or empty text.
    std::string VBGetFileTitle(const std::string& sFile);

private:
    bool ShowFileDialog(FileDialogArgs& args, std::uint32_t ownFlags, bool save);

    std::int32_t apiReturn = 0;
    std::int32_t extendedError = 0;
};
