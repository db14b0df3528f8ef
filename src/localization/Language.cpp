/*
 * Keeps the selected language code and the text table loaded for it, and answers lookups by key.
 * The two codes in the shared state may differ: SetLanguage changes only the selected one, and the
 * next createXML sees the difference and loads the other table. Lookups go through createXML,
 * which first makes sure that a language is selected. Controllers and listeners are told of a
 * switch after the new code is in place.
 */
#include "localization/Language.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include <pugixml.hpp>

#include "localization/LanguageController.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/text/Xml.h"

struct Language::State {
    // The selected code; empty until the first selection.
    std::string LANGUAGE;
    // The code of the loaded table; empty while none is loaded.
    std::string lang;
    // The loaded table; null while none is loaded.
    std::unique_ptr<pugi::xml_document> doc;
    // Keyed by rising ids, so listeners are called in the order they subscribed.
    std::map<int, LanguageChanged> languageChanged;
    int nextListenerId = 1;
};

namespace {

// Joins the text of every text and CDATA node below an element, in document order.
class TextCollector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
        // Returning false would end the walk at the first node and lose the rest of the text.
        return true;
    }
    std::string text;
};

}  // namespace

Language::State& Language::state() {
    static State s;
    return s;
}

std::string Language::GetLanguage() {
    try {
        createXML();
    } catch (const std::exception&) {
        // The code is good without its table; the lookups that need the table report it.
    }
    // createXML selects the language before it touches the table, so the code is set even when
    // loading threw.
    return state().LANGUAGE;
}

std::string Language::getText(const std::string& text, const std::vector<std::string>& values) {
    try {
        createXML();
        if (text.empty()) {
            return std::string();
        }
        // The search covers the whole document at any depth and stops at the first element of that
        // name, so a repeated key answers with its first entry.
        const pugi::xml_node element = state().doc->find_node([&](const pugi::xml_node& node) {
            return node.type() == pugi::node_element && text == node.name();
        });
        if (!element) {
            throw std::runtime_error("no text of that key in the table of \"" + state().lang +
                                     "\"");
        }
        TextCollector collector;
        // traverse() walks the descendants only; an element's own text sits in them.
        pugi::xml_node(element).traverse(collector);
        if (collector.text.empty()) {
            return text;
        }
        return ReplaceValues(std::move(collector.text), values);
    } catch (const std::exception& e) {
        Log::Error("Language.getText Text Error : " + text + " - " + e.what());
        return text;
    }
}

void Language::createXML() {
    SelectLanguage();
    State& s = state();
    if (s.doc != nullptr && s.lang == s.LANGUAGE) {
        return;
    }
    // A failed load leaves no table behind, so that every lookup tries again (and says so)
    // instead of answering from the table of another language.
    s.doc.reset();
    // Cleared together with the table, and set again only after the parse has succeeded. If
    // reading or parsing throws, `doc` stays null and the next call does not take the early
    // return.
    s.lang.clear();
    const std::string path = "XML/Language_" + s.LANGUAGE;
    const std::optional<std::string> content = Resources::LoadText(path);
    if (!content) {
        throw std::runtime_error("the text resource \"" + path + "\" cannot be read");
    }
    s.doc = std::make_unique<pugi::xml_document>(Xml::Parse(*content));
    s.lang = s.LANGUAGE;
}

void Language::SelectLanguage() {
    State& s = state();
    if (!s.LANGUAGE.empty()) {
        return;
    }
    // Stays empty when there is no engine or no settings store yet, which leads to the system
    // language just as an unset "LANG" does.
    std::string stored;
    if (Engine::HasCurrent() && Engine::Current().HasSettings()) {
        stored = Engine::Current().settings().GetString("LANG");
    }
    if (!stored.empty()) {
        s.LANGUAGE = stored;
        return;
    }
    std::string selected(LANGUAGES.front());
    const std::string system = GetSystemLanguage();
    // The search skips the first language because it is the default already: "en" is found and
    // replaces it, while "tr" is not found and leaves "tr" selected.
    const auto later = std::find(LANGUAGES.begin() + 1, LANGUAGES.end(), system);
    if (later != LANGUAGES.end()) {
        selected = std::string(*later);
    }
    s.LANGUAGE = selected;
}

std::string Language::GetSystemLanguage() {
    return Device::SystemLanguage() == "tr" ? "tr" : "en";
}

void Language::SetLanguage(std::string_view lang) {
    if (std::find(LANGUAGES.begin(), LANGUAGES.end(), lang) == LANGUAGES.end()) {
        return;
    }
    const std::string code(lang);
    // Must be set before the controllers refresh: their lookups compare this code with the loaded
    // table's and load the new one.
    state().LANGUAGE = code;
    if (Engine::HasCurrent()) {
        std::vector<LanguageController*> controllers;
        for (SceneObject* root : Engine::Current().RootObjects()) {
            for (LanguageController* c : root->GetComponentsInChildren<LanguageController>()) {
                if (c->isActiveAndEnabled()) {
                    controllers.push_back(c);
                }
            }
        }
        // The controllers are refreshed only after the walk over the scene is finished, and before
        // the listeners run, so a listener finds the labels already in the new language.
        for (LanguageController* controller : controllers) {
            controller->SetLanguage();
        }
    }
    // A copy: a listener may unsubscribe itself.
    const auto listeners = state().languageChanged;
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener(code);
        }
    }
}

void Language::SaveLanguage() {
    SelectLanguage();
    Engine::Current().settings().SetString("LANG", state().LANGUAGE);
}

int Language::AddLanguageChangedListener(LanguageChanged listener) {
    State& s = state();
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer listener.
    s.languageChanged[s.nextListenerId] = std::move(listener);
    return s.nextListenerId++;
}

void Language::RemoveLanguageChangedListener(int id) {
    state().languageChanged.erase(id);
}

std::string Language::ReplaceValues(std::string text, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string placeholder = "[";
        placeholder += std::to_string(i + 1);
        placeholder += ']';
        const std::string& value = values[i];
        // The search goes on behind the inserted value, so a value that holds its own placeholder
        // does not loop forever. With "[1]!" for "[1]", the text becomes "[1]!" and the search
        // resumes at index 4. The closing bracket keeps "[1]" from matching inside "[10]".
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

void Language::ResetForTesting() {
    // The id counter starts at 1 again too, so ids handed out before the reset may name new
    // listeners.
    state() = State{};
}
