/*
 * Lets a test play the outside services for the code under test, with no SDK and no network.
 * FakeServices puts one fake per interface on a single engine object and points them all at its
 * own ServiceCalls, so calls to different services land in one list in the order they were made.
 * Callbacks are kept in public members, and the test answers by calling them when it chooses.
 * Plain state queries leave no line; they return public fields that the test sets. The
 * FakeServices object has to outlive any call to its fakes, because they write into its list.
 */
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/IAnalyticsService.h"
#include "platform/sdk/IOfferwallService.h"
#include "platform/sdk/IPushService.h"
#include "platform/sdk/IReferralService.h"
#include "platform/sdk/IRemoteConfigService.h"
#include "platform/sdk/ISocialService.h"

// Fakes of the outside services: each call that tells a service something is one line
// "service.Call arg|arg|..." in a shared list, and each answer waits until the test gives it.
struct ServiceCalls {
    // Public, so a test can compare the whole list or clear it between steps.
    std::vector<std::string> lines;
    // The lines that start with `prefix` ("offerwall", "offerwall.TrackEvent"), oldest first.
    std::vector<std::string> Of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            // Looks at position 0 only, which makes this a test for how the line starts. Longer
            // names match too: "push.S" finds both Start and SendTag, and an empty prefix finds
            // every line.
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
};

// Gives the shortest text that reads back as the same double: 0.5 stays "0.5" and 3600 is "3600",
// where std::to_string would add six decimals. Shortest can mean an exponent, so 100000 becomes
// "1e+05".
inline std::string Number(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // std::to_chars writes no terminating zero, so the string is built from the two ends.
    return std::string(buffer, end);
}

// Never calls the listener by itself; a test reports what happened to a placement through the
// stored one.
class FakeOfferwall : public Component, public IOfferwallService {
public:
    // Null until FakeServices::Make sets it. Add uses it unchecked, so a fake created in another
    // way must be given a list before its first recorded call.
    ServiceCalls* calls = nullptr;
    bool connected = false;
    PlacementListener listener;
    // Counts the queries, since IsConnected adds no line to the list.
    int connectionReads = 0;

    bool IsConnected() override {
        ++connectionReads;
        return connected;
    }
    void SetDebugEnabled(bool enabled) override {
        Add("SetDebugEnabled " + std::string(enabled ? "true" : "false"));
    }
    void SetPlacementListener(PlacementListener l) override {
        Add("SetPlacementListener");
        listener = std::move(l);
    }
    void TrackEvent(const std::string& category, const std::string& name, const std::string& p1,
                    const std::string& p2, std::int64_t value) override {
        Add("TrackEvent " + category + "|" + name + "|" + p1 + "|" + p2 + "|" +
            std::to_string(value));
    }
    void TrackStorePurchase(const std::string& json, const std::string& a, const std::string& b,
                            const std::string& c) override {
        Add("TrackStorePurchase " + json + "|" + a + "|" + b + "|" + c);
    }
    void SetUserLevel(int level) override { Add("SetUserLevel " + std::to_string(level)); }
    Placement CreatePlacement(const std::string& name) override {
        Add("CreatePlacement " + name);
        // Every placement gets the same 7, so the name is what tells placements apart in the
        // recorded lines.
        return Placement{7, name};
    }
    void RequestContent(const Placement& p) override { Add("RequestContent " + p.name); }
    void ShowContent(const Placement& p) override { Add("ShowContent " + p.name); }

private:
    void Add(const std::string& line) { calls->lines.push_back("offerwall." + line); }
};

// Keeps one pending callback for the session, the rewards and the share, where a new call replaces
// the old one, but a queue for redeems.
class FakeReferral : public Component, public IReferralService {
public:
    ServiceCalls* calls = nullptr;
    SessionCallback session;
    std::function<void(bool, const std::string&)> rewards;
    ShareCallback share;
    // Set by the test. Redeeming does not lower it, so a test that expects a smaller balance has
    // to change it before answering.
    int credits = 0;

    void InitSession(SessionCallback callback) override {
        Add("InitSession");
        session = std::move(callback);
    }
    void LoadRewards(std::function<void(bool, const std::string&)> done) override {
        Add("LoadRewards");
        rewards = std::move(done);
    }
    int GetCredits() override { return credits; }
    // The answer of each redeem, in order, waiting until the test gives it.
    std::vector<std::function<void(const std::string&)>> redeems;
    void RedeemRewards(int count, std::function<void(const std::string&)> done) override {
        Add("RedeemRewards " + std::to_string(count));
        // Queued rather than replaced, so that several redeems can be open at once and be answered
        // in any order.
        redeems.push_back(std::move(done));
    }
    void ShareLink(const ContentObject& content, const LinkProperties& link,
                   const std::string& message, ShareCallback done) override {
        // Joins the link's parameters as "a=1,b=2" in the container's own order; the comma goes in
        // front of every pair but the first.
        std::string controls;
        for (const auto& [key, value] : link.controlParams) {
            controls += (controls.empty() ? "" : ",") + key + "=" + value;
        }
        Add("ShareLink " + std::to_string(content.indexMode) + "|" + content.title + "|" +
            content.description + "|" + link.feature + "|" + controls + "|" + message);
        share = std::move(done);
    }
    void SendStandardEvent(StandardEvent event, const std::string& description,
                           const std::string& query) override {
        Add(std::string("SendStandardEvent ") + Name(event) + "|" + description + "|" + query);
    }
    void SendPurchaseEvent(Currency currency, double revenue, const std::string& description,
                           const std::string& query) override {
        Add(std::string("SendPurchaseEvent ") + Name(currency) + "|" + Number(revenue) + "|" +
            description + "|" + query);
    }
    void SendCustomEvent(const std::string& name, const std::string& description,
                         const std::string& query) override {
        Add("SendCustomEvent " + name + "|" + description + "|" + query);
    }

    // Answers the session start; then, without an error, the rewards with `credits`.
    void StartSession(const std::string& error = "") {
        session(ContentObject{}, LinkProperties{}, error);
        // Checked only after the session callback has run, because that callback may itself call
        // LoadRewards and so fill `rewards`. The stored callback is not cleared, so a second start
        // answers it again.
        if (error.empty() && rewards) {
            rewards(true, "");
        }
    }

private:
    void Add(const std::string& line) { calls->lines.push_back("referral." + line); }
};

class FakeAnalyticsService : public Component, public IAnalyticsService {
public:
    ServiceCalls* calls = nullptr;
    // Holds the start of analytics open until the test calls it with the status it wants to try.
    std::function<void(DependencyStatus)> dependencies;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        Add("CheckAndFixDependencies");
        dependencies = std::move(done);
    }
    void LogEvent(const std::string& name) override { Add("LogEvent " + name); }
    void LogEvent(const std::string& name, const std::string& parameter,
                  std::int64_t value) override {
        // The parameter follows the name as "|parameter=value", so a search for
        // "analytics.LogEvent" finds the events of both overloads.
        Add("LogEvent " + name + "|" + parameter + "=" + std::to_string(value));
    }

private:
    void Add(const std::string& line) { calls->lines.push_back("analytics." + line); }
};

class FakeRemoteConfig : public Component, public IRemoteConfigService {
public:
    ServiceCalls* calls = nullptr;
    std::function<void()> defaultsSet;
    std::function<void(TaskStatus)> fetched;
    ConfigInfo info;
    // What GetString answers from. Defaults passed to SetDefaults are not copied here, so a test
    // that wants them read back must enter them itself.
    std::map<std::string, std::string> values;
    int valueReads = 0;

    void SetDefaults(const std::map<std::string, std::string>& defaults,
                     std::function<void()> done) override {
        // Records only how many defaults came, not their keys or values.
        Add("SetDefaults " + std::to_string(defaults.size()));
        defaultsSet = std::move(done);
    }
    void Fetch(double cacheSeconds, std::function<void(TaskStatus)> done) override {
        Add("Fetch " + Number(cacheSeconds));
        fetched = std::move(done);
    }
    bool Activate() override {
        Add("Activate");
        // Activation always succeeds and changes nothing in `values`.
        return true;
    }
    ConfigInfo Info() override { return info; }
    std::string GetString(const std::string& key) override {
        ++valueReads;
        Add("GetString " + key);
        // Uses find because operator[] would insert the missing key. A key that is absent and one
        // set to "" give the same answer.
        const auto it = values.find(key);
        return it != values.end() ? it->second : "";
    }

private:
    void Add(const std::string& line) { calls->lines.push_back("remoteConfig." + line); }
};

class FakePush : public Component, public IPushService {
public:
    ServiceCalls* calls = nullptr;
    std::function<void(const OpenedNotification&)> opened;
    std::function<void(const std::string&, const std::string&)> ids;
    StartSettings startSettings;

    void Start(const std::string& appId, const std::string& senderId, const StartSettings& s,
               std::function<void(const OpenedNotification&)> o) override {
        // The line leaves out the start settings; they are kept in `startSettings` for the test to
        // inspect.
        Add("Start " + appId + "|" + senderId);
        startSettings = s;
        opened = std::move(o);
    }
    void IdsAvailable(std::function<void(const std::string&, const std::string&)> i) override {
        Add("IdsAvailable");
        ids = std::move(i);
    }
    void RegisterForPushNotifications() override { Add("RegisterForPushNotifications"); }
    void SendTag(const std::string& name, const std::string& value) override {
        Add("SendTag " + name + "=" + value);
    }

private:
    void Add(const std::string& line) { calls->lines.push_back("push." + line); }
};

// Init does not set `initialized`. The test sets the flag and then calls `initDone`, so it can
// also try a start that finishes without success.
class FakeSocial : public Component, public ISocialService {
public:
    ServiceCalls* calls = nullptr;
    bool initialized = false;
    std::function<void()> initDone;

    bool IsInitialized() override { return initialized; }
    void Init(std::function<void()> done) override {
        calls->lines.push_back("social.Init");
        initDone = std::move(done);
    }
    void ActivateApp() override { calls->lines.push_back("social.ActivateApp"); }
};

// One fake of each service on an object of `engine`.
struct FakeServices {
    ServiceCalls calls;
    // The engine's object owns the fakes; these pointers only reach them and are valid as long as
    // that object lives.
    FakeOfferwall* offerwall = nullptr;
    FakeReferral* referral = nullptr;
    FakeAnalyticsService* analytics = nullptr;
    FakeRemoteConfig* remoteConfig = nullptr;
    FakePush* push = nullptr;
    FakeSocial* social = nullptr;

    explicit FakeServices(Engine& engine) {
        SceneObject& object = *engine.CreateObject("FakeServices").get();
        offerwall = &Make<FakeOfferwall>(object);
        referral = &Make<FakeReferral>(object);
        analytics = &Make<FakeAnalyticsService>(object);
        remoteConfig = &Make<FakeRemoteConfig>(object);
        push = &Make<FakePush>(object);
        social = &Make<FakeSocial>(object);
    }
    // The fakes hold the address of this object's `calls`, so a copy would have an empty list of
    // its own while its fakes kept writing to the first one.
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

private:
    // The list is attached right after creation, before the fake is handed to anyone, so that no
    // recorded call can meet a null `calls`.
    template <class F>
    F& Make(SceneObject& object) {
        F& fake = object.AddComponent<F>();
        fake.calls = &calls;
        return fake;
    }
};
