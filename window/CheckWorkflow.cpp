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

namespace {

struct CheckResult {
    std::int64_t length = 0;
    std::int32_t checksum = 0;
};

// Reads the whole file and sums it, reporting how far it has come and
// stopping between blocks when asked.
CheckResult ReadAndSum(const std::string& path, forms::WorkControl& control) {
    cBinaryFileStream stream;
    // The stream may wait for its helper thread, which a stop must end too.
    const forms::InterruptScope interruptible(control, [&stream] { stream.Interrupt(); });
    stream.file(path);
    const std::int32_t checksum = cCRC32().GetFileCrc32(stream, [&](std::int64_t done) {
        if (control.StopRequested()) {
            throw forms::WorkStopped();
        }
        control.ReportProgress(done, stream.Length());
    });
    return {stream.Length(), checksum};
}

}  // namespace

void frmTestCRC32::crcCheck() {
    const std::string path = form_.Text("txtFileName");
    CheckResult result;
    const bool completed = form_.RunInBackground(
        [&path, &result](forms::WorkControl& control) { result = ReadAndSum(path, control); });
    if (!completed) {
        return;  // stopped by the user: nothing changes, nothing to present
    }
    form_.SetText("txtFileSize", report::SizeText(result.length));
    form_.SetText("txtCRC32", report::CrcText(result.checksum));

    platform::Date date;
    std::string version;
    std::int32_t language = 0;
    GetFileInfo(form_.Text("txtFileName"), date, version, language);
}
