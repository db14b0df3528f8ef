/*
 * Keeps a credit balance and a session flag that the referral calls share, recording calls and
 * answering through Later. InitSession sets the flag; LoadRewards then works out the balance from
 * the settings and the redeemed total, and RedeemRewards lowers the one while raising the other.
 * LoadRewards tests the flag when its reply runs, whereas RedeemRewards and ShareLink go by its
 * value at the time of the call.
 */
#include "platform/sdk/SandboxReferral.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/net/Share.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/storage/Settings.h"
#include "platform/text/Url.h"

SandboxReferral::Settings SandboxReferral::Read(const ServiceSettings& section) {
    Settings s;
    s.credits = section.Int("credits", s.credits, 0, 1000000);
    s.sessionError = section.String("sessionError", s.sessionError);
    s.redeemError = section.String("redeemError", s.redeemError);
    const std::string link = section.String("link", s.link);
    // A link that Url::IsAllowed rejects is dropped and the default link stays.
    if (Url::IsAllowed(link)) {
        s.link = link;
    }
    return s;
}

int SandboxReferral::Redeemed() const {
    // A negative stored total counts as 0; otherwise subtracting it in LoadRewards would raise the
    // balance above the configured credits.
    return engine().HasSettings() ? std::max(0, engine().settings().GetInt(RedeemedKey, 0))
                                  : redeemedHere_;
}

void SandboxReferral::InitSession(SessionCallback callback) {
    Record("InitSession");
    Later([this, callback = std::move(callback)] {
        // Set before the callback, so code run from it already sees the session's state. A later
        // InitSession that fails clears the flag again.
        started_ = settings.sessionError.empty();
        callback(ContentObject{}, LinkProperties{}, settings.sessionError);
    });
}

void SandboxReferral::LoadRewards(
    std::function<void(bool changed, const std::string& error)> done) {
    Record("LoadRewards");
    Later([this, done = std::move(done)] {
        if (!started_) {
            done(false, "no session");
            return;
        }
        // The credits of the settings, less what was ever redeemed on this machine (kept in
        // the settings store, as the service would keep it on its side).
        const int credits = std::max(0, settings.credits - Redeemed());
        // The first load reports a change even when the balance is 0; later ones do so only when
        // it differs. With 100 credits and 30 redeemed, the first load gives 70 and true.
        // Redeeming 20 makes both credits_ and the next computed balance 50, so that load reports
        // false.
        const bool changed = !loaded_ || credits != credits_;
        credits_ = credits;
        loaded_ = true;
        done(changed, "");
    });
}

int SandboxReferral::GetCredits() {
    // Returns the balance as last loaded or redeemed, so it is 0 until a LoadRewards reply has
    // run.
    Record("GetCredits", [&](JsonWriter& w) { w.Key("credits").Int(credits_); });
    return credits_;
}

void SandboxReferral::RedeemRewards(int count, std::function<void(const std::string& error)> done) {
    Record("RedeemRewards", [&](JsonWriter& w) { w.Key("count").Int(count); });
    // A missing session takes precedence over the configured redeem error. Either one skips the
    // spending below.
    std::string error = !started_ ? "no session" : settings.redeemError;
    if (error.empty() && count > 0) {
        // Asking for more than the balance spends what is there and is no error: 80 asked of 50
        // spends 50. A count of zero or less spends nothing and also answers with an empty error.
        const int spent = std::min(count, credits_);
        credits_ -= spent;
        // Written at once, before the answer is delivered, so GetCredits shows the lower balance
        // straight away. The cap is the same number Read passes as the upper bound for credits.
        const int redeemed = std::min(1000000, Redeemed() + spent);
        if (engine().HasSettings()) {
            engine().settings().SetInt(RedeemedKey, redeemed);
        } else {
            redeemedHere_ = redeemed;
        }
    }
    Later([this, error = std::move(error), done = std::move(done)] {
        // The outcome gets a record of its own at delivery, even when no callback was given.
        Record("RedeemRewardsAnswer", [&](JsonWriter& w) { w.Key("error").String(error); });
        if (done) {
            done(error);
        }
    });
}

void SandboxReferral::ShareLink(const ContentObject& content, const LinkProperties& linkProperties,
                                const std::string& message, ShareCallback done) {
    Record("ShareLink", [&](JsonWriter& w) {
        w.Key("indexMode").Int(content.indexMode).Key("title").String(content.title);
        w.Key("description").String(content.description);
        w.Key("feature").String(linkProperties.feature);
        w.Key("controlParams").BeginObject();
        for (const auto& [key, value] : linkProperties.controlParams) {
            w.Key(key).String(value);
        }
        w.EndObject();
        w.Key("message").String(message);
    });
    // Only the title is copied from the content, since the references may not outlive this call;
    // the link properties serve the record alone.
    Later([this, title = content.title, message, started = started_, done = std::move(done)] {
        if (!started) {
            done({}, "no session");
            return;
        }
        ::Share::Open(title, message + " " + settings.link);
        // The result names the configured link and a fixed channel, and the empty string means no
        // error.
        done({{"sharedLink", settings.link}, {"sharedChannel", "clipboard"}}, "");
    });
}

void SandboxReferral::SendStandardEvent(StandardEvent event, const std::string& description,
                                        const std::string& searchQuery) {
    Record("SendStandardEvent", [&](JsonWriter& w) {
        w.Key("event").String(Name(event)).Key("description").String(description);
        w.Key("searchQuery").String(searchQuery);
    });
}

void SandboxReferral::SendPurchaseEvent(Currency currency, double revenue,
                                        const std::string& description,
                                        const std::string& searchQuery) {
    // Recorded under the same call name as SendStandardEvent, with the event fixed to PURCHASE;
    // currency and revenue are the fields that the other method does not write.
    Record("SendStandardEvent", [&](JsonWriter& w) {
        w.Key("event").String("PURCHASE").Key("currency").String(Name(currency));
        w.Key("revenue").Double(revenue).Key("description").String(description);
        w.Key("searchQuery").String(searchQuery);
    });
}

void SandboxReferral::SendCustomEvent(const std::string& name, const std::string& description,
                                      const std::string& searchQuery) {
    Record("SendCustomEvent", [&](JsonWriter& w) {
        w.Key("name").String(name).Key("description").String(description);
        w.Key("searchQuery").String(searchQuery);
    });
}
