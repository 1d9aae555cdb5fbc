#pragma once
// The checker window: pick a file, see its size, CRC-32 and version, copy
// the details, follow the web link. Its four text boxes are the whole state
// of a check; the handlers catch nothing, and the form presents any error
// that reaches the top of an event.

#include <cstdint>
#include <string>

#include "platform/Date.h"
#include "forms/Form.h"
#include "report/FileVersionLookup.h"

class frmTestCRC32 {
public:
    // Creates the window from its design, wires its events and raises its
    // load event. The window stays hidden until Show.
    frmTestCRC32();

    void Show() { form_.Show(); }
    forms::Form& Form() { return form_; }

    // A file handed over from outside (the command line, a drop): into
    // txtFileName and checked, as a typed name is; an error is presented as
    // one from a click.
    void OpenFile(const std::string& strFile);

    // Event handlers.
    void Form_Load();
    void cmdPick_Click();
    void cmdHash_Click();
    void cmdCopy_Click();
    void lblWebLink_Click();

    // Checks the file named in txtFileName: size, CRC-32, then version. The
    // file is read off the window's thread while the window goes on
    // answering; Esc or closing the window stops it, and a stopped check
    // changes nothing and presents nothing.
    void crcCheck();
    // Reads the "FileVersion" string of the file's version resource into
    // txtVersion; hands back the file's date, the version and the first
    // translation value (zero date, empty text and 0 without version
    // information).
    void GetFileInfo(const std::string& strFile, platform::Date& filDate, std::string& filVersion,
                     std::int32_t& filLanguage);

private:
    void CheckPath(const std::string& path);
    std::string NameToCheck();
    void ShowVersion(const report::FileVersion& found);

    forms::Form form_;
    std::string dialogName_;  // the Open dialog's last name, while the box still holds it
};
