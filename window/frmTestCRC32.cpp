#include "window/frmTestCRC32.h"

#include <array>

#include "forms/ErrorPresenter.h"
#include "window/frmTestCRC32Design.h"

namespace {

struct EventWiring {
    const char* control;
    void (frmTestCRC32::*handler)();
};

// Which click runs which handler; every other event runs nothing.
constexpr std::array kClickHandlers{
    EventWiring{"cmdPick", &frmTestCRC32::cmdPick_Click},
    EventWiring{"cmdHash", &frmTestCRC32::cmdHash_Click},
    EventWiring{"cmdCopy", &frmTestCRC32::cmdCopy_Click},
    EventWiring{"lblWebLink", &frmTestCRC32::lblWebLink_Click},
};

}  // namespace

frmTestCRC32::frmTestCRC32() : form_(kFrmTestCRC32Design) {
    form_.OnLoad([this] { Form_Load(); });
    for (const EventWiring& wiring : kClickHandlers) {
        form_.OnClick(wiring.control, [this, handler = wiring.handler] { (this->*handler)(); });
    }
    form_.OnFileDropped([this](const std::string& path) { CheckPath(path); });
    form_.Load();
}

void frmTestCRC32::OpenFile(const std::string& strFile) {
    forms::RunEvent([this, &strFile] { CheckPath(strFile); });
}

void frmTestCRC32::CheckPath(const std::string& path) {
    dialogName_.clear();
    form_.SetText("txtFileName", path);
    crcCheck();
}

void frmTestCRC32::Form_Load() {}
