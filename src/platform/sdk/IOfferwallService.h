#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The offerwall service: it receives most of the game's events and shows placements of
// content, which may ask the game to open its store.
class IOfferwallService {
public:
    // A placement made by CreatePlacement.
    struct Placement {
        int id = 0;
        std::string name;
    };
    // What a placement reports; each one is called later, on the frame loop.
    struct PlacementListener {
        std::function<void(const Placement&)> requestSuccess;
        std::function<void(const Placement&, const std::string& error)> requestFailure;
        std::function<void(const Placement&)> contentReady;
        std::function<void(const Placement&)> contentDismiss;
        // The content asks to buy `productId`.
        std::function<void(const Placement&, const std::string& productId)> purchaseRequest;
    };

    virtual ~IOfferwallService() = default;
    // The service reached its servers.
    virtual bool IsConnected() = 0;
    virtual void SetDebugEnabled(bool enabled) = 0;
    virtual void SetPlacementListener(PlacementListener listener) = 0;
    // One event: its category, name, two text parameters and a value.
    virtual void TrackEvent(const std::string& category, const std::string& name,
                            const std::string& parameter1, const std::string& parameter2,
                            std::int64_t value) = 0;
    // A store purchase, described as JSON, with three more fields.
    virtual void TrackStorePurchase(const std::string& purchaseJson, const std::string& field1,
                                    const std::string& field2, const std::string& field3) = 0;
    virtual void SetUserLevel(int level) = 0;
    virtual Placement CreatePlacement(const std::string& name) = 0;
    virtual void RequestContent(const Placement& placement) = 0;
    virtual void ShowContent(const Placement& placement) = 0;
};
