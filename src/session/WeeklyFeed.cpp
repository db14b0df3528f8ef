#include "session/WeeklyFeed.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "data/Utilities.h"
#include "data/WeeklyPuzzle.h"
#include "localization/Language.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "platform/text/TextFields.h"

namespace {

bool IsLoopbackHttp(const std::string& url) {
    for (const std::string host : {"http://127.0.0.1", "http://localhost"}) {
        if (url.rfind(host, 0) == 0) {
            std::string_view rest = std::string_view(url).substr(host.size());
            // Only a port may follow the host: "http://127.0.0.1:80@elsewhere" names another.
            if (!rest.empty() && rest[0] == ':') {
                rest.remove_prefix(1);
                const std::size_t digits = rest.find_first_not_of("0123456789");
                if (digits == 0 || rest.empty()) {
                    return false;
                }
                rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
            }
            if (rest.empty() || rest[0] == '/') {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void WeeklyFeed::Reset() {
    lastIndex_ = -1;
    level_.clear();
}

std::string WeeklyFeed::ReadEndpointBaseUrl(const std::filesystem::path& dataDir) {
    std::string url = ConfigFile::Load("config/services", dataDir / "services.json")
                          .Get("endpointBaseUrl")
                          .Value();
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    if (url.empty()) {
        return url;
    }
    // The address goes into every request line as it stands: a space or a control character
    // would cut the request or add to it.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7F;
        })) {
        Log::Error("GameManager: endpointBaseUrl \"" + Log::Escaped(url) +
                   "\" is refused: it has a space or a control character");
        return {};
    }
    if (url.rfind("https://", 0) != 0 && !IsLoopbackHttp(url)) {
        Log::Error("GameManager: endpointBaseUrl \"" + Log::Escaped(url) +
                   "\" is refused: it must be https (plain http only on a loopback host)");
        return {};
    }
    return url;
}

Routine WeeklyFeed::Check(WordBoardSource& source, BoardsInPlay& boards,
                          std::function<void()> received) {
    if (endpointBaseUrl_.empty()) {
        co_return;
    }
    const std::string language = Language::GetLanguage();
    std::shared_ptr<Web::Request> request =
        web_.Get(endpointBaseUrl_ + "/brenmo?lang=" + language, "weekly");
    co_await web_.Await(request);
    if (!request->error().empty()) {
        Log::Error("ERROR: " + request->errorLine());
        co_return;
    }
    if (Language::GetLanguage() != language) {
        // The answer belongs to the language that asked; another one is set up now.
        Log::Warning("GameManager.CheckWeekly: dropped the puzzle of \"" + language +
                     "\" after a language change");
        co_return;
    }
    JsonNode body;
    try {
        body = JsonNode::Parse(request->text());
    } catch (const JsonError& e) {
        Log::Error(std::string("GameManager.CheckWeekly Exception : ") + e.what() + " (" +
                   request->Describe() + ")");
        co_return;
    }
    if (!body.IsObject()) {
        // Read by field names, an array or a bare value would pass as a puzzle with id 0.
        Log::Error("GameManager.CheckWeekly Exception : the answer is not a JSON object (" +
                   request->Describe() + ")");
        co_return;
    }
    // The id decides which puzzle is new for good: anything but a whole number of the
    // weeks' range is refused, rather than read as 0 or kept as the greatest id there is.
    const JsonNode& idNode = body["id"];
    int weeklyId = -1;
    try {
        weeklyId = idNode.IsNumber() ? TextFields::ParseInt(idNode.Value()) : -1;
    } catch (const std::invalid_argument&) {
        weeklyId = -1;
    }
    if (weeklyId < 0 || weeklyId > WeeklyPuzzle::MaxId) {
        Log::Error("GameManager.CheckWeekly refused the puzzle: its id \"" +
                   Log::Escaped(idNode.Value()) + "\" is not a whole number from 0 to " +
                   std::to_string(WeeklyPuzzle::MaxId) + " (" + request->Describe() + ")");
        co_return;
    }
    WeeklyPuzzle puzzle{weeklyId, body["level"].Value(), body["prize"].AsInt()};
    if (puzzle.id <= lastIndex_) {
        co_return;
    }
    level_ = puzzle.level;
    lastIndex_ = puzzle.id;
    const std::string id = Utilities::FormatBoardId(-1, lastIndex_);
    std::optional<WordBoard> wordBoard;
    try {
        wordBoard = Utilities::LoadWordBoard(source, -1, lastIndex_);
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.CheckWeekly Exception : ") + e.what());
        co_return;
    }
    if (!wordBoard) {
        co_return;
    }
    if (std::string fault = boards.Open(id, *wordBoard, false); !fault.empty()) {
        Log::Error("GameManager.CheckWeekly refused board " + id + ": " + fault);
        co_return;
    }
    received();
}
