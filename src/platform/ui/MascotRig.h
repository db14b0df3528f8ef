#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/math/Color.h"
#include "platform/ui/SkeletonData.h"

namespace ui {

// The mascot's skeleton, drawn from the mascot_* pictures of assets/art/: a round creature
// with arms, feet, a face and a crest on top. For every category id 1 … maxCategoryId it has
// "Character_<id>_Start" (the entrance) and "Character_<id>_Idle" (the loop that follows).
//
// What each category's mascot looks like and how it moves comes from the shipped mascot
// file, config/characters.json (written by tools/levelgen, its format is in
// tools/README.md): body and belly colours, a crest of a shape, count and colour, and the
// keys of both animations. The pictures and where they sit on the figure are the art's.
class MascotRig {
public:
    // The resource of the mascot file.
    static constexpr const char* FileResource = "config/characters";

    // The mascot of the shipped file. A category id past the file's looks wears the last
    // look, with one warning line; a missing or broken file gives one error line and the
    // built-in mascot.
    static std::shared_ptr<const SkeletonData> Create(int maxCategoryId = 64);
    // Starts making the mascot of the shipped file on another thread, so that the first
    // Create(maxCategoryId) finds it made, or waits only for the rest.
    static void Prefetch(int maxCategoryId);
    // The same from the text of a mascot file (nullopt: there is none); `where` names it in
    // log lines.
    static std::shared_ptr<const SkeletonData> FromText(const std::optional<std::string>& text,
                                                        const std::string& where,
                                                        int maxCategoryId);
    // The built-in mascot, for want of a usable file: a leaf on top and a body colour per
    // category from a small palette.
    static std::shared_ptr<const SkeletonData> BuiltIn(int maxCategoryId);
    // The built-in mascot's body colour of a category.
    static Color BodyColor(int categoryId);
};

}  // namespace ui
