// The names a screen reader reads for the window's controls, asked for as
// screen readers ask: the client object of each control, then its name.

#include <windows.h>
#include <oleacc.h>
#include <servprov.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/TextConversion.h"
#include "tests/window/WindowHarness.h"

namespace {

using testing_support::WindowTest;

std::string AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))) {
        return "<no object>";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self, &name);
    accessible->Release();
    if (got != S_OK || name == nullptr) {
        return "<no name>";
    }
    const std::string text = platform::FromUtf16(name);
    SysFreeString(name);
    return text;
}

// What a sighted user reads beside each control: the boxes' labels without
// the colon, the picture and "..." buttons' tooltips, the rest their text.
TEST_F(WindowTest, ControlsHaveTheNamesASightedUserReads) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const struct {
        const char* control;
        std::string name;
    } cases[] = {
        {"txtFileName", "File"},
        {"txtCRC32", "CRC32"},
        {"txtFileSize", "File Size"},
        {"txtVersion", "File Version"},
        {"cmdPick", Form().Tooltip("cmdPick")},
        {"cmdCopy", Form().Tooltip("cmdCopy")},
        {"cmdHash", "Check CRC32"},
        {"lblWebLink", Text("lblWebLink")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccessibleName(Form().Control(c.control)), c.name) << c.control;
    }
    CoUninitialize();
}

// The named object is one COM object: each interface it answers, asked for
// IUnknown, answers the same pointer, and asked for IAccessible reaches the
// name, never the proxy behind it.
TEST_F(WindowTest, TheNamedObjectKeepsOneIdentityThroughEveryInterface) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IAccessible* accessible = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        AccessibleObjectFromWindow(Form().Control("txtCRC32"), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(&accessible))));
    IUnknown* identity = nullptr;
    ASSERT_EQ(accessible->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    int answered = 0;
    for (const IID& id : {IID_IUnknown, IID_IDispatch, __uuidof(IAccessible), __uuidof(IOleWindow),
                          __uuidof(IEnumVARIANT), __uuidof(IServiceProvider)}) {
        IUnknown* face = nullptr;
        if (accessible->QueryInterface(id, reinterpret_cast<void**>(&face)) != S_OK) {
            continue;
        }
        ++answered;
        IUnknown* itsIdentity = nullptr;
        ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&itsIdentity)), S_OK);
        EXPECT_EQ(itsIdentity, identity) << "interface " << answered;
        itsIdentity->Release();
        IAccessible* back = nullptr;
        ASSERT_EQ(face->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&back)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        ASSERT_EQ(back->get_accName(self, &name), S_OK);
        EXPECT_EQ(platform::FromUtf16(name), "CRC32") << "interface " << answered;
        SysFreeString(name);
        back->Release();
        face->Release();
    }
    EXPECT_GE(answered, 3);
    identity->Release();
    accessible->Release();
    CoUninitialize();
}

}  // namespace
