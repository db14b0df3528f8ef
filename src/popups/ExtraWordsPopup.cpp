/*
 * Fills two texts from the current session when the popup opens: the extra words of the active
 * board, joined by commas, and the number still needed for the next reward. Without a session it
 * shows the empty-list text and a full reward's count.
 */
#include "popups/ExtraWordsPopup.h"

#include <memory>

#include "data/BoardState.h"
#include "localization/Language.h"
#include "platform/text/Utf.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

void ExtraWordsPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    const GameManager* session = Session::Current();
    const std::shared_ptr<BoardState> state =
        session != nullptr ? session->ActiveBoardState() : nullptr;
    std::string list;
    if (state) {
        for (const std::u16string& word : state->extraWords) {
            list += (list.empty() ? "" : ", ") + Utf::ToUtf8(word);
        }
    }
    if (ui::Text* label = words.get()) {
        label->SetText(list.empty() ? Language::getText("extraWordsEmpty") : list);
    }
    const int count = session != nullptr ? session->ExtraWordCount() : 0;
    // Runs from the full step down to 1, never 0: with a step of 5, a count of 7 leaves 3, and a
    // count of 10 starts over at 5.
    const int left = GameManager::ExtraWordsPerReward - count % GameManager::ExtraWordsPerReward;
    if (ui::Text* label = next.get()) {
        label->SetText(Language::getText(
            "extraWordsNext",
            {std::to_string(left), std::to_string(GameManager::ExtraWordReward)}));
    }
}

void ExtraWordsPopup::OnClick(const std::string& action) {
    CloseOnClick(action, Id);
}
