#include "forms/ErrorPresenter.h"

#include <windows.h>

#include <new>
#include <string>

#include "platform/Application.h"
#include "platform/win32/TextConversion.h"

namespace forms {
namespace {

constexpr std::int32_t kInternalError = 51;

void ShowMessageBox(const platform::RuntimeError& error) {
    const std::string text = "Run-time error '" + std::to_string(error.Number()) + "':\n\n" +
                             error.Description() + "\n\nSource: " + error.Source();
    MessageBoxW(GetActiveWindow(), platform::ToUtf16(text).c_str(),
                platform::ToUtf16(platform::ExecutableName()).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

ErrorPresenter& ActivePresenter() {
    static ErrorPresenter presenter = &ShowMessageBox;
    return presenter;
}

// Handlers running on this thread, the outer ones waiting in a modal loop.
thread_local int eventDepth = 0;

class EventScope {
public:
    EventScope() { ++eventDepth; }
    ~EventScope() { --eventDepth; }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
};

}  // namespace

bool InsideEvent() {
    return eventDepth > 0;
}

ErrorPresenter SetErrorPresenter(ErrorPresenter presenter) {
    const ErrorPresenter previous = ActivePresenter();
    ActivePresenter() = presenter;
    return previous;
}

void RunEvent(const std::function<void()>& handler) {
    const EventScope running;  // the presenter's box is part of the event
    try {
        handler();
    } catch (const platform::RuntimeError& error) {
        ActivePresenter()(error);
    } catch (const std::bad_alloc&) {
        ActivePresenter()(
            platform::RuntimeError(platform::errors::OutOfMemory, platform::ExecutableName()));
    } catch (const std::exception& error) {
        ActivePresenter()(
            platform::RuntimeError(kInternalError, platform::ExecutableName(), error.what()));
    }
}

}  // namespace forms
