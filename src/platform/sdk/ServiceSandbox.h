#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sdk/EventLog.h"

// The common ground of the desktop sandboxes of the outside services: each call is
// recorded in the process's EventLog under the service's name, and answers come back later
// on the frame loop, never inside the call, as an SDK's callbacks do. Answers wait while the
// sandbox's object is inactive, and are dropped with it.
class ServiceSandbox : public Component {
public:
    // --- set by the scene ---
    // The record of calls; none records nothing.
    std::shared_ptr<EventLog> events;

protected:
    explicit ServiceSandbox(std::string service) : service_(std::move(service)) {}

    // Runs `answer` at the first frame after this one that is at least `seconds` of game
    // time later.
    void Later(std::function<void()> answer, double seconds = 0);

    void Record(std::string_view call);
    template <typename Fill>
    void Record(std::string_view call, Fill&& fill) {
        if (events) {
            events->Record(service_, call, std::forward<Fill>(fill));
        }
    }

    void Update() override;

private:
    struct Pending {
        std::uint64_t afterFrame = 0;
        double due = 0;
        std::function<void()> answer;
    };

    std::string service_;
    std::vector<Pending> pending_;
};
