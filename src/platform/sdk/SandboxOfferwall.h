#pragma once

#include <optional>
#include <string>

#include "platform/sdk/IOfferwallService.h"
#include "platform/sdk/ServiceSandbox.h"

class ServiceSettings;

// The offerwall on the desktop: it connects a moment after start-up (when its settings
// let it), a content request fails as many times as its settings say and then succeeds and
// is ready, and shown content asks to buy a product when its settings name one, then is
// dismissed. The connection flag is read every frame until it connects, so a read is
// recorded only when its answer differs from the last one recorded.
class SandboxOfferwall : public ServiceSandbox, public IOfferwallService {
public:
    struct Settings {
        bool connects = true;
        double connectSeconds = 1;
        // Content requests that fail before one succeeds.
        int failedRequests = 0;
        // The product the shown content asks to buy; empty: none.
        std::string purchaseRequest;
    };
    // "offerwall": {"connects": true, "connectSeconds": 1, "failedRequests": 0,
    // "purchaseRequest": ""}.
    static Settings Read(const ServiceSettings& section);

    Settings settings;

    SandboxOfferwall() : ServiceSandbox("offerwall") {}

    bool IsConnected() override;
    void SetDebugEnabled(bool enabled) override;
    void SetPlacementListener(PlacementListener listener) override;
    void TrackEvent(const std::string& category, const std::string& name,
                    const std::string& parameter1, const std::string& parameter2,
                    std::int64_t value) override;
    void TrackStorePurchase(const std::string& purchaseJson, const std::string& field1,
                            const std::string& field2, const std::string& field3) override;
    void SetUserLevel(int level) override;
    Placement CreatePlacement(const std::string& name) override;
    void RequestContent(const Placement& placement) override;
    void ShowContent(const Placement& placement) override;

protected:
    void Awake() override;

private:
    bool connected_ = false;
    std::optional<bool> lastAnswer_;
    int failuresLeft_ = 0;
    int nextPlacement_ = 1;
    PlacementListener listener_;
};
