/*
 * Puts a sandbox store and a purchaser on one inactive object and links them. The purchaser learns
 * the product ids and the gold of each from the packs, while the sandbox takes its options from
 * the same settings.
 */
#include "app/scene/StoreBuilder.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxStore.h"
#include "popups/PurchasePopup.h"
#include "services/Purchaser.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace scene {

StoreParts BuildStore(Engine& engine, const StoreSettings& settings,
                      std::shared_ptr<EventLog> eventLog, const std::filesystem::path& dataDir) {
    StoreParts parts;
    parts.object = engine.CreateObject("Store", nullptr, false, false).get();
    auto& store = parts.object->AddComponent<SandboxStore>();
    store.options = settings.sandbox;
    store.eventLog = std::move(eventLog);
    if (!dataDir.empty()) {
        store.unconsumedFile = dataDir / SandboxStore::UnconsumedFileName;
    }
    auto& purchaser = parts.object->AddComponent<Purchaser>();
    for (const StoreSettings::Pack& pack : settings.packs) {
        purchaser.items.push_back(pack.id);
        // emplace would keep the first gold of a repeated id; StoreSettings::Read lets each id
        // through once.
        purchaser.golds.emplace(pack.id, pack.gold);
    }
    purchaser.store = &store;
    purchaser.publicKey = settings.publicKey;
    // The session is looked up when a purchase fails, and without one nothing is offered.
    purchaser.onPurchaseFailed = [] {
        if (GameManager* session = Session::Current()) {
            PurchasePopup::Offer(*session);
        }
    };
    parts.purchaser = &purchaser;
    parts.store = &store;
    return parts;
}

}  // namespace scene
