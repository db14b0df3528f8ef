#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "data/WordBoardSource.h"
#include "platform/core/Routine.h"
#include "platform/net/Web.h"
#include "session/BoardsInPlay.h"

// The weekly puzzle as the endpoint hands it out: the request, the checks of its answer,
// the newest puzzle's id and level line (kept in the save file) and its board, made as soon
// as the puzzle arrives.
class WeeklyFeed {
public:
    // The id of the newest puzzle received, -1 before the first.
    int LastIndex() const { return lastIndex_; }
    // The level line of the waiting puzzle, "" when there is none to play.
    const std::string& Level() const { return level_; }
    // No puzzle received yet: a language's first start.
    void Reset();
    // Forgets the waiting puzzle's level line (its id stays, so that it is not offered again).
    void Clear() { level_.clear(); }
    // What a save file holds of it.
    void Restore(int lastIndex) { lastIndex_ = lastIndex; }
    void RestoreLevel(std::string level) { level_ = std::move(level); }

    // The weekly endpoint's base address; "" when none (no request).
    const std::string& EndpointBaseUrl() const { return endpointBaseUrl_; }
    void SetEndpointBaseUrl(std::string url) { endpointBaseUrl_ = std::move(url); }
    // The base address set in config/services.json, overridden by the data folder's
    // services.json; "" when unset or not https (plain http only for a loopback host).
    static std::string ReadEndpointBaseUrl(const std::filesystem::path& dataDir);
    Web& web() { return web_; }

    // Asks the endpoint for the current puzzle. A new one (an id above LastIndex) becomes the
    // waiting puzzle, its board is filed in `boards` through `source`, and `received` is
    // called; an answer that fails a check is logged and changes nothing.
    Routine Check(WordBoardSource& source, BoardsInPlay& boards, std::function<void()> received);

private:
    int lastIndex_ = -1;
    std::string level_;
    std::string endpointBaseUrl_;
    Web web_;
};
