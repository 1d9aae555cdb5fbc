#pragma once
// A top-level window built from a FormDesign: labels, single-line text
// boxes and push buttons with their texts, tooltips, geometry (twips turned
// into pixels at the screen's real DPI) and tab order; the load and click
// events; keyboard navigation as in a dialog. Every event runs through
// RunEvent, so a runtime error is presented and the program goes on. A
// design that cannot be built (two controls of one name, a missing icon)
// raises an error from the constructor and leaves nothing behind.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Design.h"
#include "forms/GuiHandles.h"

namespace forms {

struct Rect {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Form {
public:
    // Creates the window and its controls, hidden.
    explicit Form(const FormDesign& design);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    void OnLoad(std::function<void()> handler) { loadHandler_ = std::move(handler); }
    // Runs `handler` when `control` is clicked; a name the design does not
    // hold raises error 5.
    void OnClick(std::string_view control, std::function<void()> handler);

    // Raises the load event (once, before the window is first shown).
    void Load();
    // Shows the window and puts the focus on the first control in tab order
    // that can take it.
    void Show();

    HWND hWnd() const { return window_.Get(); }
    // The named control's window; a name the design does not hold raises
    // error 5.
    HWND Control(std::string_view name) const;
    std::string_view NameOf(HWND control) const;

    std::string Text(std::string_view control) const;
    void SetText(std::string_view control, const std::string& text);
    std::string Caption() const;
    // The tooltip text registered for the control; empty when it has none.
    std::string Tooltip(std::string_view control) const;
    // The control's rectangle in the client area, in twips.
    Rect TwipsRect(std::string_view control) const;
    Rect ClientTwips() const;

    // Keyboard navigation for one queued message: Tab, Shift+Tab, access
    // keys, Enter on a focused button. Answers true when it consumed it.
    bool PreTranslateMessage(MSG& message);

    // Runs events until the window is closed; answers the exit code.
    int RunMessageLoop();
    // Handles every message already queued for this thread, then returns.
    void PumpMessages();

private:
    struct ControlEntry {
        const ControlDesign* design;
        HWND handle;
        int id;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void ApplyTabOrder();
    void AddTooltip(const ControlEntry& control);
    void RaiseClick(int controlId);
    template <typename Matches>
    const ControlEntry* FindIf(Matches matches) const;
    const ControlEntry* Find(std::string_view name) const;
    const ControlEntry* FindById(int id) const;
    const ControlEntry* FindByHandle(HWND handle) const;
    int ToPixelsX(int twips) const;
    int ToPixelsY(int twips) const;
    int ToTwipsX(int pixels) const;
    int ToTwipsY(int pixels) const;

    const FormDesign& design_;
    // Declared before the window, so destroyed after it: the window and its
    // controls use them to the end.
    OwnedFont font_;
    OwnedIcon bigIcon_;
    OwnedIcon smallIcon_;
    std::vector<OwnedIcon> pictures_;
    OwnedWindow window_;
    HWND tooltips_ = nullptr;  // owned by the window
    int dpiX_ = 96;
    int dpiY_ = 96;
    std::vector<ControlEntry> controls_;
    std::function<void()> loadHandler_;
    std::map<std::string, std::function<void()>, std::less<>> clickHandlers_;
};

}  // namespace forms
