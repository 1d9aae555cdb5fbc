#pragma once
// The runtime's standard font object: the properties the common dialogs
// read and write. Bold and Weight describe one thing, as in the platform's
// own font object: Bold is a weight above 550, and setting Bold sets the
// weight to 700 (bold) or 400 (normal).

#include <cstdint>
#include <string>

#include "platform/Currency.h"

namespace dialogs {

// What a caller's font must offer; the dialog wrapper uses nothing else.
class FontObject {
public:
    virtual ~FontObject() = default;

    virtual std::string Name() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual platform::Currency Size() const = 0;  // points
    virtual void SetSize(platform::Currency points) = 0;
    virtual bool Bold() const = 0;
    virtual void SetBold(bool bold) = 0;
    virtual bool Italic() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool Underline() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool Strikethrough() const = 0;
    virtual void SetStrikethrough(bool strikethrough) = 0;
    virtual std::int16_t Weight() const = 0;
    virtual void SetWeight(std::int16_t weight) = 0;
};

class StdFont : public FontObject {
public:
    static constexpr std::int16_t kNormalWeight = 400;
    static constexpr std::int16_t kBoldWeight = 700;

    std::string Name() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }
    platform::Currency Size() const override { return size_; }
    void SetSize(platform::Currency points) override { size_ = points; }
    bool Bold() const override { return weight_ > 550; }
    void SetBold(bool bold) override { weight_ = bold ? kBoldWeight : kNormalWeight; }
    bool Italic() const override { return italic_; }
    void SetItalic(bool italic) override { italic_ = italic; }
    bool Underline() const override { return underline_; }
    void SetUnderline(bool underline) override { underline_ = underline; }
    bool Strikethrough() const override { return strikethrough_; }
    void SetStrikethrough(bool strikethrough) override { strikethrough_ = strikethrough; }
    std::int16_t Weight() const override { return weight_; }
    void SetWeight(std::int16_t weight) override { weight_ = weight; }

private:
    std::string name_ = "MS Sans Serif";
    platform::Currency size_ = platform::Currency::FromRaw(82'500);  // 8.25 points
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    std::int16_t weight_ = kNormalWeight;
};

}  // namespace dialogs
