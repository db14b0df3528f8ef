#pragma once

#include <string>

namespace ui {

// A picture an image shows: the SVG file assets/art/<name>.svg, rasterized at the size it
// is drawn. Sprites compare by name; the game looks pictures up by their names.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool operator==(const Sprite&) const = default;

private:
    std::string name_;
};

}  // namespace ui
