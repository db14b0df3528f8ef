#pragma once

#include <cstdint>

// Names one running routine so that it can be stopped; 0 names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
