#include "dialogs/PrinterObject.h"

#include "platform/RuntimeError.h"

namespace dialogs {
namespace {

constexpr std::int32_t kInvalidPropertyValue = 380;
constexpr std::int32_t kNoSuchProperty = 438;

}  // namespace

void Printer::SetProperty(std::string_view name, std::int16_t value) {
    if (name == "Copies") {
        if (value < 1) {
            platform::RaiseRuntimeError(kInvalidPropertyValue);
        }
        copies_ = value;
    } else if (name == "Orientation") {
        if (value != 1 && value != 2) {
            platform::RaiseRuntimeError(kInvalidPropertyValue);
        }
        orientation_ = value;
    } else if (name == "PaperSize") {
        paperSize_ = value;
    } else if (name == "PrintQuality") {
        printQuality_ = value;
    } else {
        platform::RaiseRuntimeError(kNoSuchProperty);
    }
}

}  // namespace dialogs
