#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

// The game screen's banner with a found word and its description: fully shown for 3 s,
// then it fades out over half a second. A tap opens the dictionary at that word.
class DictionaryPanel : public Component {
public:
    // A banner text of more letters than this is cut...
    static constexpr std::size_t MaxLetters = 45;
    // ... to this many letters and "...".
    static constexpr std::size_t CutLetters = 43;
    // Seconds a banner stays, the last FadeSeconds of them fading.
    static constexpr float ShowSeconds = 3.5f;
    static constexpr float FadeSeconds = 0.5f;

    // --- set by the scene ---
    // The banner's group: its alpha and whether it takes a tap.
    Ref<ui::CanvasGroup> group;
    Ref<ui::Text> text;

    // --- state ---
    // Seconds left on screen; -1: idle.
    float timer = 1.5f;
    // The word shown.
    std::string word;

    // Shows the banner for `shownWord` when the session has a description of it.
    void Set(const std::string& shownWord);
    // Bound to the banner: opens the dictionary at the word; the banner goes at once.
    void OnClick();

    // word + " : " + description, cut to CutLetters letters and "..." when it has more
    // than MaxLetters. Letters are counted, not bytes, so a Turkish letter is never split.
    // Throws std::invalid_argument when either text is not UTF-8.
    static std::string BannerText(const std::string& shownWord, const std::string& description);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void SetInteractable(bool interactable);
};
