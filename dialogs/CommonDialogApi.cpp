#include "dialogs/CommonDialogApi.h"

namespace dialogs {

CommonDialogApi SystemCommonDialogs() {
    return {&::GetOpenFileNameW, &::GetSaveFileNameW, &::GetFileTitleW, &::CommDlgExtendedError,
            &::ChooseColorW,     &::ChooseFontW,      &::PrintDlgW,     &::PageSetupDlgW};
}

CommonDialogApi& CommonDialogs() {
    static CommonDialogApi active = SystemCommonDialogs();
    return active;
}

}  // namespace dialogs
