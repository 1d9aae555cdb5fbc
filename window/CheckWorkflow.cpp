// The window's check: pick a file, then read it through and show its size,
// CRC-32 and version.

#include <exception>
#include <memory>

#include "dialogs/cCommonDialog.h"
#include "engine/cBinaryFileStream.h"
#include "engine/cCRC32.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/Wow64DialogNames.h"
#include "report/DisplayFormat.h"
#include "report/FileVersionLookup.h"
#include "window/CheckSource.h"
#include "window/FileNames.h"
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
        dialogName_ = args.Filename;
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

// Between the steps of a check: a stop asked for meanwhile ends it there,
// and the file is touched no more.
void StopIfAsked(const forms::WorkControl& control) {
    if (control.StopRequested()) {
        throw forms::WorkStopped();
    }
}

// Reads the whole file and sums it, reporting how far it has come and
// stopping between blocks when asked.
void ReadAndSum(const std::string& path, forms::WorkControl& control, CheckResult& result) {
    const std::unique_ptr<cBinaryFileStream> stream = NewCheckStream();
    // The stream may wait for its helper thread, which a stop must end too.
    const forms::InterruptScope interruptible(control, [&stream] { stream->Interrupt(); });
    stream->file(path);
    StopIfAsked(control);
    result.checksum = cCRC32().GetFileCrc32(*stream, [&](std::int64_t done) {
        StopIfAsked(control);
        control.ReportProgress(done, stream->Length());
    });
    result.length = stream->Length();
}

// The whole check, every call that touches the file included: a file that
// never answers holds up the worker, not the window. Each step (the name,
// the open, the checksum, the version) starts only if no stop came, and a
// step that returns after a stop (a read that ended late) is the last.
void RunCheck(const std::string& path, const VersionStep& lookUpVersion,
              forms::WorkControl& control, CheckResult& result) {
    StopIfAsked(control);
    platform::RequireDiskFileName(path);
    ReadAndSum(path, control, result);
    StopIfAsked(control);
    try {
        result.version = lookUpVersion(path);
    } catch (...) {
        result.versionFailure = std::current_exception();
    }
    StopIfAsked(control);
}

}  // namespace

// The name in the box is checked as the user handed it over (quotes
// taken off). A name the Open dialog gave, still unedited, names the file
// the dialog listed: on 64-bit Windows this 32-bit program's dialog lists
// the redirected view of the system folder, and reads follow the native
// view, so the name is mapped by the redirector's documented rules. The
// dialog is not shown the native view instead: turning redirection off
// around it would turn it off for everything the dialog loads on this
// thread (its libraries and the shell's extensions, which are 32-bit and
// would be looked for among the 64-bit ones), which the system's
// documentation warns against. The box keeps the dialog's name.
std::string frmTestCRC32::NameToCheck() {
    const std::string shown = form_.Text("txtFileName");
    if (!dialogName_.empty() && shown == dialogName_ && !form_.EditedByUser("txtFileName")) {
        return platform::NativeNameOfRedirected(shown);
    }
    dialogName_.clear();  // edited since: a typed name
    const std::string name = NameFromBox(shown);
    if (name != shown) {
        form_.SetText("txtFileName", name);
    }
    return name;
}

void frmTestCRC32::crcCheck() {
    const auto result = std::make_shared<CheckResult>();
    const bool completed = form_.RunInBackground(
        [path = NameToCheck(), lookUpVersion = CheckVersionStep(),
         result](forms::WorkControl& control) { RunCheck(path, lookUpVersion, control, *result); });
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
