/*
 * Shows a found word with its description on a banner and takes it away by a countdown. Set looks
 * the word up in the session's dictionary, builds the text and starts the timer; Update runs the
 * timer down and derives the fade from it. OnClick opens the popup for the remembered word and
 * leaves it to the same countdown to hide the banner.
 */
#include "board/DictionaryPanel.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/PopupData.h"
#include "session/Session.h"

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::string DictionaryPanel::BannerText(const std::string& shownWord,
                                        const std::string& description) {
    const std::string whole = shownWord + " : " + description;
    const std::u16string letters = Utf::ToUtf16(whole);
    if (letters.size() <= MaxLetters) {
        return whole;
    }
    // The text has at least 46 units here, so index cut - 1 is in range. A text of 46 keeps its
    // first 43, or 42 when the 43rd opens a surrogate pair, and then gets the dots.
    std::size_t cut = CutLetters;
    // A letter beyond the basic plane takes two units; it goes whole or not at all.
    if (IsHighSurrogate(letters[cut - 1])) {
        --cut;
    }
    return Utf::ToUtf8(std::u16string_view(letters).substr(0, cut)) + "...";
}

void DictionaryPanel::OnEnable() {
    SetAlpha(0);
    SetInteractable(false);
}

void DictionaryPanel::Set(const std::string& shownWord) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    const auto entry = session->dict.find(shownWord);
    if (entry == session->dict.end()) {
        return;
    }
    // Built before the banner is touched: if the conversion throws, a banner already on screen
    // keeps its text, word and time.
    std::string shown;
    try {
        shown = BannerText(shownWord, entry->second);
    } catch (const std::exception& e) {
        Log::Error(std::string("DictionaryPanel.Set Exception : ") + e.what());
        return;
    }
    if (ui::Text* label = text.get()) {
        label->SetText(shown);
    }
    timer = ShowSeconds;
    SetAlpha(1);
    SetInteractable(true);
    word = shownWord;
}

void DictionaryPanel::Update() {
    if (timer <= -1) {
        return;
    }
    timer -= engine().time().deltaTime;
    if (timer <= 0) {
        timer = -1;
        SetInteractable(false);
        SetAlpha(0);
    } else if (timer < FadeSeconds) {
        // With 0.25 s left the alpha is 0.25 / 0.5, one half.
        SetAlpha(timer / FadeSeconds);
    }
}

void DictionaryPanel::OnClick() {
    PopupData data;
    data.Set("word", word);
    Session::OpenPopup("Dictionary", &data);
    // Zero, not -1: Update takes -1 as idle and would return before hiding the banner.
    timer = 0;
}

void DictionaryPanel::SetAlpha(float alpha) {
    if (ui::CanvasGroup* g = group.get()) {
        g->SetAlpha(alpha);
    }
}

void DictionaryPanel::SetInteractable(bool interactable) {
    if (ui::CanvasGroup* g = group.get()) {
        g->SetInteractable(interactable);
    }
}
