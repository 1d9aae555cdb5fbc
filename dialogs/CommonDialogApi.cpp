#include "dialogs/CommonDialogApi.h"

namespace dialogs {

CommonDialogApi SystemCommonDialogs() {
    return {&::GetOpenFileNameA, &::GetSaveFileNameA, &::GetFileTitleA, &::CommDlgExtendedError,
            &::ChooseColorA,     &::ChooseFontA,      &::PrintDlgA,     &::PageSetupDlgA};
}

CommonDialogApi& CommonDialogs() {
    static CommonDialogApi active = SystemCommonDialogs();
    return active;
}

}  // namespace dialogs
