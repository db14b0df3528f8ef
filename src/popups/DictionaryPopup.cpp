/*
 * Builds the list of found words that have a description, then shows one of them per page. Prepare
 * reads the words and their descriptions from the current session, picks the starting page and
 * hides the page parts when the list is empty. Set draws the page that the index `head` points at,
 * and OnClick moves that index and calls Set again, so Prepare has to run before any paging.
 */
#include "popups/DictionaryPopup.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string_view>

#include "components/SceneRefs.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/text/TextFields.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// Points into the current session's own table instead of copying it, so callers fetch it afresh;
// null when there is no session.
const std::map<std::string, std::string>* Descriptions() {
    GameManager* session = Session::Current();
    return session != nullptr ? &session->dict : nullptr;
}

}  // namespace

void DictionaryPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    words.clear();
    head = 0;
    const std::string* wanted = data != nullptr ? data->Get<std::string>("word") : nullptr;
    const std::map<std::string, std::string>* dict = Descriptions();
    GameManager* session = Session::Current();
    const std::string found = session != nullptr ? session->FoundWords() : std::string();
    for (std::string_view piece : TextFields::Split(found, ',')) {
        // Empty pieces are skipped, so an empty list of found words adds no page. Without a
        // session nothing passes, and the no-words view appears.
        if (piece.empty() || dict == nullptr || !dict->contains(std::string(piece))) {
            continue;
        }
        words.emplace_back(piece);
        // If the wanted word occurs twice the later page wins; if it was filtered out, `head`
        // stays 0 and the first page opens.
        if (wanted != nullptr && *wanted == piece) {
            head = static_cast<int>(words.size()) - 1;
        }
    }
    // With three words this gives page index 2. With none it gives -1, which is not used because
    // Set is skipped below.
    if (wanted == nullptr) {
        head = static_cast<int>(words.size()) - 1;
    }

    const bool any = !words.empty();
    SceneRefs::SetShown(noWords, !any);
    for (const Ref<SceneObject>* page : {&left, &right, &dBackground, &tBackground}) {
        SceneRefs::SetShown(*page, any);
    }
    for (const Ref<ui::Text>* label : {&description, &word, &title}) {
        if (ui::Text* l = label->get()) {
            l->gameObject().SetActive(any);
        }
    }
    if (any) {
        Set();
    }
}

void DictionaryPopup::Set() {
    const int count = static_cast<int>(words.size());
    // Hiding the button at either end is what keeps paging inside the list, since OnClick changes
    // `head` without a bound of its own.
    SceneRefs::SetShown(left, head != 0);
    SceneRefs::SetShown(right, head != count - 1);
    if (ui::Text* counter = title.get()) {
        // The index counts from 0 and the counter from 1: `head` 2 of 5 words passes "3" and "5".
        counter->SetText(Language::getText("dictionaryCounter",
                                           {std::to_string(head + 1), std::to_string(count)}));
    }
    // A page that cannot be shown ends up in the log, and the popup stays open.
    try {
        if (head < 0 || head >= count) {
            throw std::out_of_range("page " + std::to_string(head) + " of " +
                                    std::to_string(count));
        }
        const std::string& shown = words[static_cast<std::size_t>(head)];
        if (ui::Text* label = word.get()) {
            label->SetText(shown);
        }
        const std::map<std::string, std::string>* dict = Descriptions();
        if (dict == nullptr) {
            throw std::runtime_error("there is no session");
        }
        const auto entry = dict->find(shown);
        if (entry == dict->end()) {
            throw std::out_of_range("no description of \"" + shown + "\"");
        }
        if (ui::Text* label = description.get()) {
            label->SetText(entry->second);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("DictionaryPopup.Set Exception : ") + e.what());
    }
}

void DictionaryPopup::OnClick(const std::string& action) {
    if (action == "close") {
        if (GameManager* session = Session::Current()) {
            session->ClosePopup("Dictionary");
        }
    } else if (action == "left") {
        head -= 1;
        Set();
    } else if (action == "right") {
        head += 1;
        Set();
    }
    Session::PlayEffect("Click");
}
