#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

// The data handed to a popup when it opens: values by key, in the order they were added.
class PopupData {
public:
    // Adds or replaces `key`.
    void Set(const std::string& key, std::any value) {
        for (auto& entry : entries_) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        entries_.emplace_back(key, std::move(value));
    }
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    // The value of `key` when it holds a T, else nullptr.
    template <class T>
    const T* Get(const std::string& key) const {
        const std::any* value = Find(key);
        return value != nullptr ? std::any_cast<T>(value) : nullptr;
    }
    const std::vector<std::pair<std::string, std::any>>& entries() const { return entries_; }

private:
    const std::any* Find(const std::string& key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    std::vector<std::pair<std::string, std::any>> entries_;
};
