#pragma once
// Answers the next common dialog that this thread shows, from a thread
// timer that fires inside the dialog's own modal loop: types a name into
// the dialog's file-name box and presses its OK button, or presses Cancel.

#include <string>

namespace testing_support {

// Arms the driver; it acts on the first dialog it finds, then disarms.
void ConfirmNextDialogWith(const std::string& fileName);
void ConfirmNextDialog();  // presses OK without typing
void CancelNextDialog();

// Whether the last armed answer was given (a dialog was found in time).
bool DialogWasAnswered();

}  // namespace testing_support
