#pragma once

class Engine;
class Transform;
class UIScreenLanguage;

namespace scene {

// The language screen ("language"), inactive: the game's name in letter tiles, the title,
// one LanguageButton per language (objects "tr" and "en", each caption the language's name
// in itself) with the arrow that slides to the selected one, and the confirm button
// ("Confirm") bound to UIScreenLanguage::SelectLanguage.
UIScreenLanguage& BuildLanguageScreen(Engine& engine, Transform& parent);

}  // namespace scene
