/*
 * Plays an offerwall's answers from a few settings: calls are recorded, and replies reach the
 * listener through Later. Awake starts the connection and loads the number of planned failures,
 * which RequestContent then uses up. Replies look up listener_ only when they run, so a listener
 * set after a request but before its reply still receives it.
 */
#include "platform/sdk/SandboxOfferwall.h"

#include "platform/sdk/ServiceSettings.h"

SandboxOfferwall::Settings SandboxOfferwall::Read(const ServiceSettings& section) {
    Settings s;
    s.connects = section.Bool("connects", s.connects);
    s.connectSeconds = section.Seconds("connectSeconds", s.connectSeconds);
    s.failedRequests = section.Int("failedRequests", s.failedRequests, 0, 1000);
    s.purchaseRequest = section.String("purchaseRequest", s.purchaseRequest);
    return s;
}

void SandboxOfferwall::Awake() {
    // Copied once, so settings must be in place before Awake; a later change to failedRequests has
    // no effect here.
    failuresLeft_ = settings.failedRequests;
    if (settings.connects) {
        Later([this] { connected_ = true; }, settings.connectSeconds);
    }
}

bool SandboxOfferwall::IsConnected() {
    // An empty optional differs from either bool, so the first read is recorded even when it is
    // false. Reads of false, false, true, true leave two records: false, then true.
    if (lastAnswer_ != connected_) {
        lastAnswer_ = connected_;
        Record("IsConnected", [&](JsonWriter& w) { w.Key("connected").Bool(connected_); });
    }
    return connected_;
}

void SandboxOfferwall::SetDebugEnabled(bool enabled) {
    Record("SetDebugEnabled", [&](JsonWriter& w) { w.Key("enabled").Bool(enabled); });
}

void SandboxOfferwall::SetPlacementListener(PlacementListener listener) {
    Record("SetPlacementListener");
    listener_ = std::move(listener);
}

void SandboxOfferwall::TrackEvent(const std::string& category, const std::string& name,
                                  const std::string& parameter1, const std::string& parameter2,
                                  std::int64_t value) {
    Record("TrackEvent", [&](JsonWriter& w) {
        w.Key("category").String(category).Key("name").String(name);
        w.Key("parameter1").String(parameter1).Key("parameter2").String(parameter2);
        w.Key("value").Int(value);
    });
}

void SandboxOfferwall::TrackStorePurchase(const std::string& purchaseJson,
                                          const std::string& field1, const std::string& field2,
                                          const std::string& field3) {
    Record("TrackStorePurchase", [&](JsonWriter& w) {
        // The purchase JSON goes in as one string value, not as nested objects.
        w.Key("purchase").String(purchaseJson).Key("field1").String(field1);
        w.Key("field2").String(field2).Key("field3").String(field3);
    });
}

void SandboxOfferwall::SetUserLevel(int level) {
    Record("SetUserLevel", [&](JsonWriter& w) { w.Key("level").Int(level); });
}

IOfferwallService::Placement SandboxOfferwall::CreatePlacement(const std::string& name) {
    // Ids count up from 1, so two placements made with the same name still get different ids.
    Placement placement{nextPlacement_++, name};
    Record("CreatePlacement",
           [&](JsonWriter& w) { w.Key("placement").String(name).Key("id").Int(placement.id); });
    return placement;
}

void SandboxOfferwall::RequestContent(const Placement& placement) {
    Record("RequestContent", [&](JsonWriter& w) { w.Key("placement").String(placement.name); });
    // A request made before the connection fails without using up a planned failure. With
    // failedRequests at 2, one early request leaves the count at 2, the next two connected ones
    // bring it to 1 and 0, and the one after that succeeds.
    if (!connected_ || failuresLeft_ > 0) {
        if (connected_) {
            --failuresLeft_;
        }
        // Settled at the time of the request, so connecting before the reply runs does not change
        // the reported error.
        const std::string error = connected_ ? "no content to show" : "not connected";
        Later([this, placement, error] {
            if (listener_.requestFailure) {
                listener_.requestFailure(placement, error);
            }
        });
        return;
    }
    // One callback reports success first and readiness second. The placement is captured by value
    // because the caller's reference may be gone by then.
    Later([this, placement] {
        if (listener_.requestSuccess) {
            listener_.requestSuccess(placement);
        }
        if (listener_.contentReady) {
            listener_.contentReady(placement);
        }
    });
}

void SandboxOfferwall::ShowContent(const Placement& placement) {
    Record("ShowContent", [&](JsonWriter& w) { w.Key("placement").String(placement.name); });
    if (!settings.purchaseRequest.empty()) {
        Later([this, placement] {
            if (listener_.purchaseRequest) {
                listener_.purchaseRequest(placement, settings.purchaseRequest);
            }
        });
    }
    // Dismissal is queued whether or not a purchase was asked for, with its own delay of 1 in
    // place of Later's default.
    Later(
        [this, placement] {
            if (listener_.contentDismiss) {
                listener_.contentDismiss(placement);
            }
        },
        1);
}
