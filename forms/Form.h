#pragma once
// A top-level window built from a FormDesign: labels, single-line text
// boxes and push buttons with their texts, tooltips, geometry (twips turned
// into pixels at the screen's real DPI) and tab order; the load and click
// events; keyboard navigation as in a dialog; the focus kept across
// dialogs, message boxes and switching programs; files dropped on it; a new
// layout when it moves to a monitor of another DPI, with each picture drawn
// from the icon's image of the size that DPI needs. Long work runs off the
// window's thread (RunInBackground) while the window goes on answering.
// Every event runs through RunEvent, so a runtime error is presented and the
// program goes on. A design that cannot be built (two controls of one name,
// a missing icon) raises an error from the constructor and leaves nothing
// behind.

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Design.h"
#include "forms/GuiHandles.h"
#include "forms/WorkControl.h"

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
    // hold raises InvalidArgument (5).
    void OnClick(std::string_view control, std::function<void()> handler);

    // Runs `handler` with the first file dropped on the window. A drop that
    // comes while the window is busy (background work, a modal box of its
    // own such as an Open dialog or an error box) is refused.
    void OnFileDropped(std::function<void(const std::string&)> handler);

    // Raises the load event (once, before the window is first shown).
    void Load();
    // Shows the window and puts the focus on the first control in tab order
    // that can take it.
    void Show();

    HWND hWnd() const { return window_.Get(); }
    // The named control's window; a name the design does not hold raises
    // InvalidArgument (5).
    HWND Control(std::string_view name) const;
    std::string_view NameOf(HWND control) const;

    std::string Text(std::string_view control) const;
    // Sets a control's text; a text box's counts as not edited by the user.
    void SetText(std::string_view control, const std::string& text);
    // Whether the user has edited the text box since its text was last set.
    bool EditedByUser(std::string_view control) const;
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

    // Runs `work` on a worker thread and handles the window's messages until
    // it ends, so the window repaints, moves and answers throughout; returns
    // then, as a call that did the work itself would. Meanwhile the controls
    // take no input (clicks and keys are dropped), Esc or closing the window
    // asks the work to stop (and cancels a read it is blocked in), and after
    // kProgressAfterMs (forms/WorkTiming.h) the caption and the taskbar
    // button show its progress. Answers true when the work ran to its end;
    // false when it was stopped, whatever it raised then; an error the work
    // raised otherwise is raised here. A close asked for meanwhile follows
    // when it has ended. A stopped work that has not ended kStopGraceMs
    // later (a call nothing cancels) is let go: this returns false and the
    // work ends on its own, so it must own what it uses (captures by value
    // or shared) and hand its results through them. When the wait for the
    // work fails, the work is stopped and let go as after Esc, and the
    // system's error is raised here.
    bool RunInBackground(std::function<void(WorkControl&)> work);

private:
    struct ControlEntry {
        const ControlDesign* design;
        HWND handle;
        int id;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void DispatchQueued(MSG& message);
    bool OnActivate(WPARAM wParam);
    void OnDropFiles(HDROP drop);
    void OnDpiChanged(int dpiX, int dpiY, const RECT& suggested);
    bool WaitPumping(HANDLE worker, WorkControl& control, std::optional<DWORD>& waitFailure);
    bool IsHeldInput(const MSG& message) const;
    void CreateControls();
    void ApplyDpi(int dpiX, int dpiY);
    RECT FrameFor(int left, int top) const;
    void ApplyTabOrder();
    void KeepInsideWorkArea();
    void NameControlsForScreenReaders();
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
    std::function<void(const std::string&)> dropHandler_;
    HWND lastFocus_ = nullptr;           // the control to give the focus back to
    WorkControl* activeWork_ = nullptr;  // while RunInBackground runs
    bool closePending_ = false;          // a close asked for during background work
    bool taskbarButtonReady_ = false;
};

}  // namespace forms
