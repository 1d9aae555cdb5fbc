#pragma once
// A window's fixed design, as data: the window's own settings and its
// controls in creation order. Positions and sizes are in twips (1/1440 inch).

#include <cstdint>
#include <span>
#include <string_view>

namespace forms {

enum class ControlKind { Label, TextBox, PushButton };

// A colour as 0x00BBGGRR; kDefaultColour keeps the platform's own.
inline constexpr std::int32_t kDefaultColour = -1;

struct ControlDesign {
    std::string_view name;
    ControlKind kind;
    std::string_view caption;  // "&" marks an access key on buttons
    std::string_view tooltip;  // empty: none
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
    int pictureResource = 0;  // icon resource shown instead of a caption; 0: none
    std::int32_t foreColour = kDefaultColour;
};

struct FontDesign {
    std::string_view name;
    double points;
    int weight;
    int charset;
    bool italic;
    bool underline;
    bool strikethrough;
};

// A label and the control it names: a screen reader reads the label's
// caption as the control's name.
struct LabelFor {
    std::string_view label;
    std::string_view control;
};

struct FormDesign {
    std::string_view name;
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    int clientLeft;  // design position of the client area on the screen
    int clientTop;
    FontDesign font;
    int iconResource;
    std::span<const ControlDesign> controls;  // in creation order
    std::span<const LabelFor> labels = {};
};

}  // namespace forms
