#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakeStore.h"
#include "components/Toast.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxStore.h"
#include "platform/storage/FileIO.h"
#include "platform/ui/Text.h"
#include "services/MarketButton.h"
#include "services/Purchaser.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"

// The game with the shipped text tables and store settings, on the main screen, for the
// market's scenario tests.
struct MarketOptions {
    // The data folder's services.json; empty: none.
    std::string servicesJson;
    int width = 540;
    int height = 960;
    // The store the purchaser talks to instead of the scene's sandbox (before any frame).
    bool fakeStore = false;
    // A data folder of an earlier run: a second start of the game.
    const std::filesystem::path* dataDir = nullptr;
    // The gold of a fresh save.
    int golds = 100;
    // A real window instead of the headless display.
    bool window = false;
    // The language played.
    std::string lang = "tr";
};

struct MarketScene {
    using Options = MarketOptions;

    // The options with one change.
    template <class F>
    static Options With(F change) {
        Options o;
        change(o);
        return o;
    }

    MarketScene() : MarketScene(Options{}) {}
    explicit MarketScene(Options o)
        : storefront("LC_MONETARY", std::string("tr_TR.UTF-8")),
          h(SceneHarness::With([&](SceneHarness::Options& s) {
                s.textTables = true;
                s.servicesJson = o.servicesJson;
                // The shipped store settings: their products, prices and key.
                s.assets.emplace_back("config/services.json",
                                      FileIO::ReadAll(std::filesystem::path(TILECROSS_ASSETS_DIR) /
                                                      "config" / "services.json")
                                          .value_or(""));
                s.window = o.window;
                s.lang = o.lang;
                s.width = o.width;
                s.height = o.height;
                s.saveText = "{\"currentGolds\":" + std::to_string(o.golds) +
                             ",\"activeCategory\":1,\"activeLevelIndex\":0,"
                             "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
            }),
            o.dataDir) {
        if (o.fakeStore) {
            SceneObject& object = *h.engine.CreateObject("FakeStore").get();
            fake = &object.AddComponent<FakeStore>();
            h.scene->purchaser->store = fake;
        }
    }

    Purchaser& purchaser() const { return *h.scene->purchaser; }
    int golds() const { return h.session().CurrentGolds(); }
    bool loading() const { return h.session().loading->activeSelf(); }
    std::string setting(const char* key) const { return h.engine.settings().GetString(key, ""); }

    // The market's copy, made at its first opening; nullptr before.
    SceneObject* market() const {
        for (const PopupInfo& info : h.session().popups) {
            if (info.name == "Market") {
                return info.popupInstance.get();
            }
        }
        return nullptr;
    }
    bool marketOpen() const { return market() != nullptr && market()->activeInHierarchy(); }
    static SceneObject* Descendant(SceneObject& object, const std::string& name) {
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            SceneObject& c = object.child(i);
            if (c.name() == name) {
                return &c;
            }
            if (SceneObject* found = Descendant(c, name)) {
                return found;
            }
        }
        return nullptr;
    }
    SceneObject& find(const std::string& name) const {
        SceneObject* found = market() != nullptr ? Descendant(*market(), name) : nullptr;
        if (found == nullptr) {
            throw std::runtime_error("the market has no " + name);
        }
        return *found;
    }
    // The text on the buy button of `productId`.
    std::string caption(const std::string& productId) const {
        return find(productId).FindChild("Caption")->GetComponent<ui::Text>()->text();
    }
    bool packageShown(const std::string& productId) const {
        return find("Package_" + productId).activeSelf();
    }

    // The message on screen and those waiting, in order.
    std::vector<std::string> toasts() const {
        std::vector<std::string> shown;
        const Toast& toast = *Toast::instance();
        if (toast.isShowing()) {
            shown.push_back(toast.messageTransform->gameObject().GetComponent<ui::Text>()->text());
        }
        for (const Toast::AToast& waiting : toast.queue()) {
            shown.push_back(waiting.msg);
        }
        return shown;
    }

    // The calls of the sandbox store recorded in events.jsonl, as parsed lines.
    std::vector<JsonNode> storeEvents() const {
        std::vector<JsonNode> found;
        for (const std::string& line : EventLog::ReadLines(h.dataDir() / EventLog::FileName)) {
            JsonNode node = JsonNode::Parse(line);
            if (node["service"].Value() == "store") {
                found.push_back(std::move(node));
            }
        }
        return found;
    }
    int storeCalls(const std::string& call) const {
        int n = 0;
        for (const JsonNode& e : storeEvents()) {
            n += e["call"].Value() == call ? 1 : 0;
        }
        return n;
    }

    // A Turkish storefront: the shipped prices in lira.
    ScopedEnv storefront;
    SceneHarness h;
    FakeStore* fake = nullptr;
};
