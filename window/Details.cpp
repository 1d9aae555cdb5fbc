// The copy button and the web link.

#include "forms/Clipboard.h"
#include "forms/Shell.h"
#include "report/DetailsText.h"
#include "report/WebSite.h"
#include "window/frmTestCRC32.h"

void frmTestCRC32::cmdCopy_Click() {
    report::CheckDetails details;
    details.fileName = form_.Text("txtFileName");
    details.fileSize = form_.Text("txtFileSize");
    details.crc32 = form_.Text("txtCRC32");
    details.version = form_.Text("txtVersion");
    const std::string text = report::DetailsText(details);
    forms::Clipboard::Clear(form_.hWnd());
    forms::Clipboard::SetText(form_.hWnd(), text, forms::Clipboard::kText);
}

void frmTestCRC32::lblWebLink_Click() {
    // The command interpreter hands the address to the user's browser and,
    // because of /k, stays open, minimised.
    forms::Shell("cmd /k start " + std::string(report::kWebSiteAddress),
                 forms::shell::kMinimizedFocus);
}
