#pragma once

#include <functional>
#include <vector>

namespace ui {

// The listeners of a button's click, called in the order they were added.
class ClickEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Calls every listener; a listener added meanwhile waits for the next click.
    void Invoke() const {
        const auto listeners = listeners_;
        for (const auto& l : listeners) {
            l();
        }
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ui
