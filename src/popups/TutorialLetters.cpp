/*
 * Spreads a localized text over labels, converting it to UTF-16 so that positions count letters
 * instead of UTF-8 bytes.
 */
#include "popups/TutorialLetters.h"

#include "localization/Language.h"
#include "platform/text/Utf.h"
#include "platform/ui/Text.h"

void TutorialLetters::Refresh() {
    const std::u16string letters = Utf::ToUtf16(Language::getText(key));
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // With the text "CAT" and indices {2, 0}, label 0 shows T, label 1 shows C, and label 2,
        // having no index, falls back to its own position and shows T.
        const std::size_t at = k < indices.size() ? indices[k] : k;
        if (ui::Text* label = labels[k].get()) {
            label->SetText(at < letters.size() ? Utf::ToUtf8(letters.substr(at, 1)) : "");
        }
    }
}
