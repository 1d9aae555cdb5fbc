// The window's check: pick a file, then read it through and show its size,
// CRC-32 and version.

#include <exception>
#include <memory>

#include "dialogs/cCommonDialog.h"
#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "report/DisplayFormat.h"
#include "report/FileVersionLookup.h"
#include "window/CheckSource.h"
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

// What a check finds, filled on the worker and read by the window once the
// worker has ended. Shared, so that a check let go after a stop can still
// finish into it.
struct CheckResult {
    std::int64_t length = 0;
    std::int32_t checksum = 0;
    report::FileVersion version;
    std::exception_ptr versionFailure;  // raised after size and CRC are shown
};

// Reads the whole file and sums it, reporting how far it has come and
// stopping between blocks when asked.
void ReadAndSum(const std::string& path, forms::WorkControl& control, CheckResult& result) {
    const std::unique_ptr<cBinaryFileStream> stream = NewCheckStream();
    // The stream may wait for its helper thread, which a stop must end too.
    const forms::InterruptScope interruptible(control, [&stream] { stream->Interrupt(); });
    stream->file(path);
    result.checksum = cCRC32().GetFileCrc32(*stream, [&](std::int64_t done) {
        if (control.StopRequested()) {
            throw forms::WorkStopped();
        }
        control.ReportProgress(done, stream->Length());
    });
    result.length = stream->Length();
}

// The whole check, every call that touches the file included: a file that
// never answers holds up the worker, not the window.
void RunCheck(const std::string& path, forms::WorkControl& control, CheckResult& result) {
    ReadAndSum(path, control, result);
    try {
        result.version = report::LookUpFileVersion(path);
    } catch (...) {
        result.versionFailure = std::current_exception();
    }
}

}  // namespace

void frmTestCRC32::crcCheck() {
    const auto result = std::make_shared<CheckResult>();
    const bool completed = form_.RunInBackground(
        [path = form_.Text("txtFileName"), result](forms::WorkControl& control) {
            RunCheck(path, control, *result);
        });
    if (!completed) {
        return;  // stopped by the user: nothing changes, nothing to present
    }
    // In the order the design gives: size, CRC, version.
    form_.SetText("txtFileSize", report::SizeText(result->length));
    form_.SetText("txtCRC32", report::CrcText(result->checksum));
    if (result->versionFailure) {
        std::rethrow_exception(result->versionFailure);
    }
    ShowVersion(result->version);
}
