#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/math/Color.h"
#include "platform/ui/SkeletonData.h"

namespace ui {

// The mascot's skeleton, drawn from the mascot_* pictures of assets/art/: a round creature
// with arms, feet, a face and a crest on top. The mascot of category id N has
// "Character_N_Start" (the entrance) and "Character_N_Idle" (the loop that follows).
//
// What each category's mascot looks like and how it moves comes from its own shipped file,
// config/characters/N.json (written by tools/levelgen, its format is in tools/README.md):
// body and belly colours, a crest of a shape, count and colour, and the keys of both
// animations. Only the files of the categories shown are read. The pictures and where they
// sit on the figure are the art's.
class MascotRig {
public:
    // The folder of the mascot files.
    static constexpr const char* FileFolder = "config/characters";
    // The resource of the mascot file of a category ("config/characters/3").
    static std::string FileResource(int categoryId);

    // The mascot of a category, from its shipped file, parsed once and shared; a missing or
    // broken file gives one error line (once, until the file changes) and the built-in
    // mascot.
    static std::shared_ptr<const SkeletonData> ForCategory(int categoryId);
    // The same from the text of a mascot file (nullopt: there is none); `where` names it in
    // log lines.
    static std::shared_ptr<const SkeletonData> FromText(const std::optional<std::string>& text,
                                                        const std::string& where, int categoryId);
    // The built-in mascot, for want of a usable file: a leaf on top and a body colour per
    // category from a small palette.
    static std::shared_ptr<const SkeletonData> BuiltIn(int categoryId);
    // The built-in mascot's body colour of a category.
    static Color BodyColor(int categoryId);
};

}  // namespace ui
