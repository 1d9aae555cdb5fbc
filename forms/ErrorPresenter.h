#pragma once
// How a runtime error that reaches the top of an event is shown. The
// default is a message box with the number, source and description; tests
// replace it to observe what would be shown.

#include <functional>

#include "platform/RuntimeError.h"

namespace forms {

using ErrorPresenter = void (*)(const platform::RuntimeError& error);

// Installs `presenter` and answers the one that was active before.
ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);

// Runs one event handler to its end. A runtime error (or any other
// exception, turned into one) is handed to the presenter and the program
// keeps running.
void RunEvent(const std::function<void()>& handler);

// True while RunEvent runs a handler (or presents its error) on this
// thread. A message handled meanwhile comes through a modal loop inside it:
// a dialog, a message box, the wait for background work.
bool InsideEvent();

}  // namespace forms
