#include "platform/sdk/ServiceSandbox.h"

#include <iterator>

#include "platform/core/Engine.h"

void ServiceSandbox::Later(std::function<void()> answer, double seconds) {
    const Time& now = engine().time();
    pending_.push_back({now.frameCount, now.time + seconds, std::move(answer)});
}

void ServiceSandbox::Record(std::string_view call) {
    if (events) {
        events->Record(service_, call);
    }
}

void ServiceSandbox::Update() {
    const Time& now = engine().time();
    // An answer may queue further answers (or this object may go away): take the due ones
    // out first, in the order they were asked for.
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (Pending& p : pending_) {
        (p.afterFrame < now.frameCount && p.due <= now.time + 1e-9 ? due : waiting)
            .push_back(std::move(p));
    }
    pending_ = std::move(waiting);
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (!isActiveAndEnabled()) {
            // Switched off by an answer: the rest wait until it is back.
            pending_.insert(pending_.begin(), std::make_move_iterator(due.begin() + i),
                            std::make_move_iterator(due.end()));
            return;
        }
        due[i].answer();
    }
}
