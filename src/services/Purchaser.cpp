#include "services/Purchaser.h"

#include <utility>

#include "components/Toast.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// `key` names the toast in the text tables; the Turkish one is the store's own fixed text.
void ShowToast(const std::string& key) {
    if (Toast* toast = Toast::instance()) {
        toast->ShowMessage(Language::getText(key), Purchaser::ToastSeconds);
    }
}

// Counterpart of the Load() in MarketButton::OnClick. A path that ends a purchase without calling
// this would leave the overlay up.
void HideLoading() {
    if (GameManager* session = Session::Current()) {
        session->UnLoad();
    }
}

IAnalytics* Analytics() {
    GameManager* session = Session::Current();
    return session != nullptr ? session->analytics.get() : nullptr;
}

bool IsApplePlatform(const std::string& platform) {
    return platform == "IPhonePlayer" || platform == "OSXPlayer";
}

}  // namespace

void Purchaser::Awake() {
    instance_ = Ref<Purchaser>(this);
}

// initializing_ is not cleared again once the routine has set it, so this component tries to start
// the store at most once.
void Purchaser::Start() {
    if (!m_StoreController && !initializing_) {
        StartRoutine(InitializePurchasing());
    }
}

Routine Purchaser::InitializePurchasing() {
    initializing_ = true;
    co_await WaitRealSeconds(InitializeDelay);
    // A store delivers the purchases it still holds as soon as it is up; their gold belongs
    // in the save of the language played, which is read once the player has one.
    co_await WaitUntil{[] {
        const GameManager* session = Session::Current();
        return session == nullptr || !session->CategoryInfos().empty();
    }};
    IStoreService* service = store.get();
    if (service == nullptr) {
        Log::Warning("Purchaser: there is no store service; purchases stay unavailable");
        co_return;
    }
    StoreConfiguration configuration;
    configuration.publicKey = publicKey;
    for (const std::string& id : items) {
        configuration.AddConsumable(id);
    }
    service->Initialize(*this, std::move(configuration));
}

bool Purchaser::IsInitialized() const {
    return m_StoreController && m_StoreExtensionProvider;
}

void Purchaser::OnInitialized(IStoreController& controller, IStoreExtensions& extensions) {
    Log::Info("OnInitialized: PASS");
    m_StoreController = ComponentLink<IStoreController>::Of(controller);
    m_StoreExtensionProvider = ComponentLink<IStoreExtensions>::Of(extensions);
}

void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:" + ToString(reason));
}

// The click is logged before any check, so attempts that cannot start are counted too. Each early
// exit hides the overlay itself, because no store callback will follow to do it.
void Purchaser::BuyProduct(const std::string& productId) {
    if (IAnalytics* analytics = Analytics()) {
        analytics->Log("BuyClicked", 0, productId);
    }
    if (!IsInitialized()) {
        HideLoading();
        ShowToast("storeNoConnection");
        return;
    }
    IStoreController& controller = *m_StoreController.get();
    const StoreProduct* product = controller.FindProduct(productId);
    if (product == nullptr || !product->availableToPurchase) {
        HideLoading();
        ShowToast("storeBadProduct");
        return;
    }
    ShowToast("storeStarting");
    // From here the overlay stays up until ProcessPurchase or OnPurchaseFailed is called.
    controller.InitiatePurchase(*product);
}

bool Purchaser::ListHolds(const std::string& list, const std::string& entry) {
    // Every entry ends with ",", so a whole entry is one at the start of the list or one
    // right after another's comma; "12," inside "112," is neither.
    const std::string ended = entry + ",";
    // For the entry "12", the list "12,7," matches at its start and "7,12," matches through
    // ",12,".
    return list.starts_with(ended) || list.find("," + ended) != std::string::npos;
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const StoreProduct& product) {
    Settings& settings = engine().settings();
    const std::string& transaction = product.transactionID;
    const std::string transactions = settings.GetString(TransactionsKey, "");
    // A receipt without an id cannot be told from one granted before, so it grants nothing.
    if (transaction.empty() || ListHolds(transactions, transaction)) {
        ShowToast("storeNotGranted");
        HideLoading();
        return PurchaseProcessingResult::Complete;
    }
    // The gold is granted whether or not the market is open (the player may have closed it
    // while the store was busy, or the store delivers at start-up) and is on disk before the
    // receipt is recorded and the store told to forget the purchase: a crash in between
    // delivers it again rather than losing it.
    bool paid = false;
    // A handler may remove itself (its button hides with a promotion package).
    const std::map<int, OnPurchase> handlers = onPurchase_;
    for (const auto& [id, handler] : handlers) {
        if (onPurchase_.contains(id) && handler && handler(product.id)) {
            paid = true;
        }
    }
    if (GameManager* session = Session::Current()) {
        if (!paid) {
            const auto gold = golds.find(product.id);
            if (gold != golds.end()) {
                session->AddGold(gold->second, Vector3{});
            } else {
                Log::Warning("Purchaser: product \"" + product.id + "\" adds no gold");
            }
        }
        session->FlushSaves();
    }
    settings.SetString(TransactionsKey, transaction + "," + transactions);
    settings.SetString(PurchasesKey, product.id + "," + settings.GetString(PurchasesKey, ""));
    if (IAnalytics* analytics = Analytics()) {
        analytics->TrackPurchase(product.id, product.localizedPrice, transaction,
                                 product.isoCurrencyCode);
    }
    ShowToast("storeDone");
    HideLoading();
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const StoreProduct& /*product*/,
                                 PurchaseFailureReason /*reason*/) {
    HideLoading();
    ShowToast("storeFailed");
    if (onPurchaseFailed) {
        onPurchaseFailed();
    }
}

// Returns "" for an unknown product as well as for a missing controller. MarketButton::CheckPrice
// takes "" as "not yet" and keeps asking.
std::string Purchaser::GetProductPrice(const std::string& productId) const {
    const IStoreController* controller = m_StoreController.get();
    if (controller == nullptr) {
        return "";
    }
    const StoreProduct* product = controller->FindProduct(productId);
    if (product == nullptr) {
        Log::Info("Purchaser.Exception ex : the store has no product \"" + productId + "\"");
        return "";
    }
    return product->localizedPriceString;
}

void Purchaser::RestorePurchases() {
    // This check also covers the extension link, which is used below without a test of its own.
    if (!IsInitialized()) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = Device::PlatformName();
    if (!IsApplePlatform(platform)) {
        Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
        return;
    }
    Log::Info("RestorePurchases started ...");
    // The callback only logs the result; it grants nothing itself.
    m_StoreExtensionProvider.get()->RestoreTransactions([](bool result) {
        Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                  ". If no further messages, no purchases available to restore.");
    });
}

// Ids count up from 1 and are not handed out again after a removal, so an outdated id cannot
// remove someone else's handler, and callers can use 0 for "none".
int Purchaser::AddOnPurchase(OnPurchase handler) {
    const int id = nextHandler_++;
    onPurchase_.emplace(id, std::move(handler));
    return id;
}

void Purchaser::RemoveOnPurchase(int id) {
    // Erasing an id that is already gone does nothing.
    onPurchase_.erase(id);
}
