#pragma once
// A printer object as the print dialogs update it: settings set by name.

#include <cstdint>
#include <string_view>

namespace dialogs {

// What a caller's printer must offer. A setting it refuses raises a
// RuntimeError (438 for a name it does not know, 380 for a bad value).
class PrinterObject {
public:
    virtual ~PrinterObject() = default;
    virtual void SetProperty(std::string_view name, std::int16_t value) = 0;
};

// The runtime's printer: keeps the four settings the dialogs hand over.
class Printer : public PrinterObject {
public:
    void SetProperty(std::string_view name, std::int16_t value) override;

    std::int16_t Copies() const { return copies_; }
    std::int16_t Orientation() const { return orientation_; }  // 1 portrait, 2 landscape
    std::int16_t PaperSize() const { return paperSize_; }
    std::int16_t PrintQuality() const { return printQuality_; }

private:
    std::int16_t copies_ = 1;
    std::int16_t orientation_ = 1;
    std::int16_t paperSize_ = 1;
    std::int16_t printQuality_ = -4;  // high
};

}  // namespace dialogs
