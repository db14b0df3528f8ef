/*
 * Sells catalog products without money and answers through a queue that Update empties on later
 * frames. Initialize picks the products; its answer makes them buyable and delivers again what was
 * never consumed. A purchase gets a transaction id, enters unconsumed_ and only then goes to the
 * listener through Deliver. A Complete result or ConfirmPendingPurchase ends it through Consumed,
 * while a Pending one waits in pending_. unconsumed_ is the list of paid purchases, mirrored in
 * unconsumedFile; pending_ lives in memory only.
 */
#include "platform/sdk/SandboxStore.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/sdk/EventLog.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Clock.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "platform/text/JsonWriter.h"

namespace {

constexpr const char* Service = "store";
// A store keeps a handful of unconsumed purchases, not a history.
constexpr std::size_t MaxUnconsumed = 64;

}  // namespace

void SandboxStore::Initialize(IStoreListener& listener, StoreConfiguration configuration) {
    listener_ = &listener;
    // The cast shows whether the listener's lifetime can be followed through a Ref. Any other
    // listener is kept as a bare pointer and must outlive the answers of this store.
    auto* object = dynamic_cast<Object*>(&listener);
    listenerIsObject_ = object != nullptr;
    listenerObject_ = Ref<Object>(object);
    if (eventLog) {
        // The key itself stays out of the record: only that one of this length was given.
        eventLog->Record(Service, "Initialize", [&](JsonWriter& json) {
            json.Key("publicKeyLength")
                .Int(static_cast<std::int64_t>(configuration.publicKey.size()));
            json.Key("consumables").BeginArray();
            for (const std::string& id : configuration.consumables) {
                json.String(id);
            }
            json.EndArray();
        });
    }
    // One entry per requested id that the catalog sells, in the order requested: asking for a, b,
    // a with only a in the catalog gives one product.
    std::vector<StoreProduct> products;
    for (const std::string& id : configuration.consumables) {
        const auto sold = std::find_if(options.catalog.begin(), options.catalog.end(),
                                       [&](const Product& p) { return p.id == id; });
        const bool known = std::any_of(products.begin(), products.end(),
                                       [&](const StoreProduct& p) { return p.id == id; });
        if (sold == options.catalog.end() || known) {
            continue;
        }
        products.push_back(
            StoreProduct{sold->id, true, sold->priceText, sold->price, sold->currency, ""});
    }
    // The list travels inside the answer, so FindProduct and InitiatePurchase see nothing of it
    // until the store has answered.
    Later(options.initializeDelay, [this, products = std::move(products)]() mutable {
        IStoreListener* target = Listener();
        const bool fail = options.failInitialization || products.empty();
        const InitializationFailureReason reason =
            options.failInitialization ? InitializationFailureReason::PurchasingUnavailable
                                       : InitializationFailureReason::NoProductsAvailable;
        // Recorded before products is moved away, as the count is read from it.
        if (eventLog) {
            eventLog->Record(
                Service, fail ? "OnInitializeFailed" : "OnInitialized", [&](JsonWriter& json) {
                    if (fail) {
                        json.Key("reason").String(ToString(reason));
                    } else {
                        json.Key("products").Int(static_cast<std::int64_t>(products.size()));
                    }
                });
        }
        if (fail) {
            if (target != nullptr) {
                target->OnInitializeFailed(reason);
            }
            return;
        }
        // Set before the listener is told, so that it can look up and buy products from inside
        // OnInitialized.
        products_ = std::move(products);
        initialized_ = true;
        if (target != nullptr) {
            target->OnInitialized(*this, *this);
        }
        // Paid and never consumed (the game was gone, or did not answer Complete): delivered
        // again, as a store does after each initialization.
        ReadUnconsumed();
        for (const StoreProduct& product : std::vector<StoreProduct>(unconsumed_)) {
            // This purchase is about to be delivered again; dropping its old entry keeps one
            // transaction from being listed twice.
            std::erase_if(pending_, [&](const StoreProduct& p) {
                return p.transactionID == product.transactionID;
            });
            Later(0, [this, product] { Deliver(product); });
        }
    });
}

// The pointer leads into products_, so it holds only until the next successful initialization
// replaces that list. Before the first one the result is nullptr.
const StoreProduct* SandboxStore::FindProduct(const std::string& productId) const {
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [&](const StoreProduct& p) { return p.id == productId; });
    const StoreProduct* found = it != products_.end() ? &*it : nullptr;
    if (eventLog) {
        eventLog->Record(Service, "FindProduct", [&](JsonWriter& json) {
            json.Key("productId").String(productId).Key("found").Bool(found != nullptr);
        });
    }
    return found;
}

void SandboxStore::InitiatePurchase(const StoreProduct& product) {
    if (eventLog) {
        eventLog->Record(Service, "InitiatePurchase",
                         [&](JsonWriter& json) { json.Key("productId").String(product.id); });
    }
    const auto known = std::find_if(products_.begin(), products_.end(),
                                    [&](const StoreProduct& p) { return p.id == product.id; });
    const StoreProduct* sold = known != products_.end() ? &*known : nullptr;
    // Copied now, as the caller's reference may be gone when the answer runs. The store's own
    // entry is preferred, so the price comes from the catalog; an unknown product is kept only to
    // name it in the failure.
    StoreProduct bought = sold != nullptr ? *sold : product;
    Later(options.purchaseDelay, [this, bought = std::move(bought), sold = sold != nullptr] {
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
        // Comes before failPurchases, so an unknown product is reported as unavailable even when
        // all purchases are set to fail. The lookup was made at the call: a purchase asked for
        // before the first initialization has answered fails here.
        if (!initialized_ || !sold) {
            reason = PurchaseFailureReason::ProductUnavailable;
        } else if (options.failPurchases) {
            reason = PurchaseFailureReason::PaymentDeclined;
        } else {
            StoreProduct delivered = bought;
            delivered.transactionID = NewTransactionId();
            // Paid from here on: the purchase is the player's until the game consumes it.
            ReadUnconsumed();
            // The stored list has been read by now, because WriteUnconsumed replaces the whole
            // file and would otherwise lose earlier purchases.
            unconsumed_.push_back(delivered);
            // With 64 kept, the next one pushes out the oldest.
            if (unconsumed_.size() > MaxUnconsumed) {
                unconsumed_.erase(unconsumed_.begin());
            }
            WriteUnconsumed();
            if (options.deliverAtNextStart) {
                if (eventLog) {
                    eventLog->Record(Service, "HeldForNextStart", [&](JsonWriter& json) {
                        json.Key("productId")
                            .String(delivered.id)
                            .Key("transactionId")
                            .String(delivered.transactionID);
                    });
                }
                return;
            }
            Deliver(delivered);
            if (options.deliverTwice) {
                // If the first delivery was answered Complete, Consumed finds nothing to remove
                // the second time; if both were left pending, one confirmation removes both
                // entries.
                Later(options.purchaseDelay, [this, delivered] { Deliver(delivered); });
            }
            return;
        }
        if (eventLog) {
            eventLog->Record(Service, "OnPurchaseFailed", [&](JsonWriter& json) {
                json.Key("productId").String(bought.id).Key("reason").String(ToString(reason));
            });
        }
        if (IStoreListener* target = Listener()) {
            target->OnPurchaseFailed(bought, reason);
        }
    });
}

// Without a listener the result counts as Pending, so the purchase stays in unconsumed_ and goes
// out again after the next initialization.
void SandboxStore::Deliver(StoreProduct product) {
    IStoreListener* target = Listener();
    const PurchaseProcessingResult result =
        target != nullptr ? target->ProcessPurchase(product) : PurchaseProcessingResult::Pending;
    if (eventLog) {
        eventLog->Record(Service, "ProcessPurchase", [&](JsonWriter& json) {
            json.Key("productId")
                .String(product.id)
                .Key("transactionId")
                .String(product.transactionID)
                .Key("result")
                .String(result == PurchaseProcessingResult::Complete ? "Complete" : "Pending");
        });
    }
    if (result == PurchaseProcessingResult::Pending) {
        pending_.push_back(std::move(product));
    } else {
        Consumed(product);
    }
}

// Both ids must match, so two purchases of one product are consumed one at a time. The file is
// written only when something was removed, so a repeated confirmation costs no write.
void SandboxStore::Consumed(const StoreProduct& product) {
    const std::size_t before = unconsumed_.size();
    std::erase_if(unconsumed_, [&](const StoreProduct& p) {
        return p.id == product.id && p.transactionID == product.transactionID;
    });
    if (unconsumed_.size() != before) {
        WriteUnconsumed();
    }
}

void SandboxStore::ReadUnconsumed() {
    if (unconsumedRead_) {
        return;
    }
    // Set before trying, so a file that is missing or broken is not tried again by this object.
    unconsumedRead_ = true;
    if (unconsumedFile.empty()) {
        return;
    }
    const std::optional<std::string> text = FileIO::ReadAll(unconsumedFile);
    if (!text) {
        return;
    }
    try {
        const JsonNode root = JsonNode::Parse(*text);
        for (const JsonNode& entry : root["unconsumed"]) {
            const std::string id = entry["productId"].Value();
            const std::string transaction = entry["transactionId"].Value();
            const auto sold = std::find_if(options.catalog.begin(), options.catalog.end(),
                                           [&](const Product& p) { return p.id == id; });
            // The file holds only ids, and the price and currency come from the present catalog,
            // so a product no longer sold cannot be rebuilt and is skipped.
            if (sold == options.catalog.end() || transaction.empty() ||
                unconsumed_.size() >= MaxUnconsumed) {
                continue;
            }
            unconsumed_.push_back(StoreProduct{sold->id, true, sold->priceText, sold->price,
                                               sold->currency, transaction});
        }
    } catch (const std::exception& e) {
        Log::Warning("SandboxStore: " + unconsumedFile.string() +
                     " cannot be read, its purchases are not delivered: " + e.what());
    }
}

// Writes the whole list each time, as {"unconsumed":[{"productId":"a","transactionId":"b"}]}. A
// failed write is only logged: the list in memory goes on serving this run.
void SandboxStore::WriteUnconsumed() const {
    if (unconsumedFile.empty()) {
        return;
    }
    JsonWriter json;
    json.BeginObject().Key("unconsumed").BeginArray();
    for (const StoreProduct& product : unconsumed_) {
        json.BeginObject()
            .Key("productId")
            .String(product.id)
            .Key("transactionId")
            .String(product.transactionID)
            .EndObject();
    }
    json.EndArray().EndObject();
    try {
        FileIO::WriteAtomic(unconsumedFile, json.str() + "\n", false);
    } catch (const std::exception& e) {
        Log::Warning(std::string("SandboxStore: the unconsumed purchases are not kept: ") +
                     e.what());
    }
}

void SandboxStore::ConfirmPendingPurchase(const StoreProduct& product) {
    if (eventLog) {
        eventLog->Record(Service, "ConfirmPendingPurchase", [&](JsonWriter& json) {
            json.Key("productId")
                .String(product.id)
                .Key("transactionId")
                .String(product.transactionID);
        });
    }
    // pending_ and unconsumed_ are separate lists, so a confirmed purchase has to leave both.
    std::erase_if(pending_, [&](const StoreProduct& p) {
        return p.id == product.id && p.transactionID == product.transactionID;
    });
    Consumed(product);
}

void SandboxStore::RestoreTransactions(std::function<void(bool)> done) {
    if (eventLog) {
        eventLog->Record(Service, "RestoreTransactions");
    }
    Later(0, [done = std::move(done)] {
        if (done) {
            done(false);
        }
    });
}

// Notes an absolute time: asked at 12.0 with a delay of 0.5, the answer is due at 12.5 of real
// time.
void SandboxStore::Later(float seconds, std::function<void()> run) {
    answers_.push_back(Answer{engine().time().realtimeSinceStartup + seconds, std::move(run)});
}

void SandboxStore::Update() {
    // An answer is never given inside the call that asked for it, but in a later frame, in
    // the order the answers fell due; one answer may queue another.
    const double now = engine().time().realtimeSinceStartup;
    // Due answers are moved out first because running one may call Later, and growing answers_
    // during the loop would break its iterators. A delay of 0 asked for by an answer therefore
    // waits for the next Update.
    std::vector<Answer> due;
    for (auto it = answers_.begin(); it != answers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = answers_.erase(it);
        } else {
            ++it;
        }
    }
    // After a long frame several may be due: one due at 12.0 runs before one due at 12.5 even if
    // it was asked for later. Equal times keep the order of asking.
    std::stable_sort(due.begin(), due.end(),
                     [](const Answer& a, const Answer& b) { return a.due < b.due; });
    for (Answer& answer : due) {
        answer.run();
    }
}

// The Ref is null from the start for a listener that is not an Object, so the flag is needed to
// tell that case from an Object that has gone.
IStoreListener* SandboxStore::Listener() const {
    if (listenerIsObject_ && listenerObject_.get() == nullptr) {
        return nullptr;
    }
    return listener_;
}

std::string SandboxStore::NewTransactionId() {
    // Unique across runs of the game on the same data folder, even with a seeded game or a
    // fake clock: a repeated id would be refused as a purchase granted before.
    std::random_device device;
    // Eight hex digits and the ending zero: 42 becomes "0000002a".
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(device()));
    return "sandbox." + std::to_string(static_cast<long long>(engine().clock().NowMs())) + "." +
           std::to_string(++transactions_) + "." + suffix;
}
