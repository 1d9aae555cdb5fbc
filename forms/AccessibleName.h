#pragma once
// The name a screen reader reads for a control, where the system's own
// proxy would give none or the wrong one (a picture button, a box whose
// label does not stand just before it). The control answers WM_GETOBJECT
// with the system's standard proxy for it, wrapped so that only its name
// differs: the documented annotation service (IAccPropServices) is not
// served by every system this program runs on.

#include <windows.h>

#include <string>

namespace forms {

// From now on until it is destroyed, `control` is named `name`.
void GiveAccessibleName(HWND control, const std::wstring& name);

}  // namespace forms
