#pragma once
// Answers the next common dialog that this thread shows: a watcher thread
// looks for the dialog among this thread's windows, types a name into its
// file-name box and presses its OK button, or presses Cancel. A watcher
// thread keeps answering whichever modal loop runs (a notice inside a
// dialog has its own), where a timer of this thread might not be served.

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// Arms the driver; it acts on the first dialog it finds, then disarms.
void ConfirmNextDialogWith(const std::string& fileName);
void ConfirmNextDialog();  // presses OK without typing
void CancelNextDialog();
// Presses Cancel (or OK) on each of the next `count` dialogs, for a call
// that shows a notice before (or instead of) its dialog.
void AnswerNextDialogs(int count, bool confirm);
// Stops answering.
void StopAnsweringDialogs();

// Whether the last armed answer was given (a dialog was found in time).
bool DialogWasAnswered();
// The captions of the dialogs answered since the driver was last armed.
std::vector<std::string> AnsweredDialogCaptions();

// The first control below `parent` of `className` with the id `id` (-1:
// any id), at any depth; null if none.
HWND FindChild(HWND parent, const wchar_t* className, int id);
// A file dialog's file-name box, in the explorer style or the old one.
HWND FileNameBox(HWND dialog);

}  // namespace testing_support
