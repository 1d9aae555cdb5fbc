// The copy button and the web link.

#include "platform/win32/Clipboard.h"
#include "platform/win32/Shell.h"
#include "window/DetailsText.h"
#include "window/WebSite.h"
#include "window/frmTestCRC32.h"

void frmTestCRC32::cmdCopy_Click() {
    window::CheckDetails details;
    details.fileName = form_.Text("txtFileName");
    details.fileSize = form_.Text("txtFileSize");
    details.crc32 = form_.Text("txtCRC32");
    details.version = form_.Text("txtVersion");
    const std::string text = window::DetailsText(details);
    platform::Clipboard::Clear();
    platform::Clipboard::SetText(text, platform::Clipboard::kText);
}

void frmTestCRC32::lblWebLink_Click() {
    // The command interpreter hands the address to the user's browser and,
    // because of /k, stays open, minimised.
    platform::Shell("cmd /k start " + std::string(kWebSiteAddress),
                    platform::shell::kMinimizedFocus);
}
