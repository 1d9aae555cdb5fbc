// The window's check: pick a file, then read it through and show its size,
// CRC-32 and version.

#include "dialogs/cCommonDialog.h"
#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "report/DisplayFormat.h"
#include "window/frmTestCRC32.h"

void frmTestCRC32::cmdPick_Click() {
    cCommonDialog dialog;
    cCommonDialog::OpenFileArgs args;
    args.Filename = "";
    args.FileTitle = "";
    args.FileMustExist = true;
    args.MultiSelect = false;
    args.ReadOnly = false;
    args.HideReadOnly = false;
    args.Filter = "All (*.*)| *.*";
    args.FilterIndex = 1;
    args.Owner = reinterpret_cast<std::intptr_t>(form_.hWnd());
    args.flags = 0;
    if (dialog.VBGetOpenFileName(args)) {
        form_.SetText("txtFileName", args.Filename);
    }
    // Confirmed or cancelled, the check runs on what the box now holds.
    crcCheck();
}

// A user who types a path and presses "Check CRC32" expects a check.
void frmTestCRC32::cmdHash_Click() {
    crcCheck();
}

void frmTestCRC32::crcCheck() {
    cBinaryFileStream stream;
    stream.file(form_.Text("txtFileName"));
    const cCRC32 crc;
    const std::int32_t checksum = crc.GetFileCrc32(stream);
    form_.SetText("txtFileSize", report::SizeText(stream.Length()));
    form_.SetText("txtCRC32", report::CrcText(checksum));

    platform::Date date;
    std::string version;
    std::int32_t language = 0;
    GetFileInfo(form_.Text("txtFileName"), date, version, language);
}
