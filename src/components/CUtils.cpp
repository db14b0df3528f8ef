/*
 * Keeps numbers in the settings store as text and builds action cooldowns on top of them. An
 * action's stamp travels through TimeKey and SetDouble into the store and comes back through
 * GetDouble. Stamps made here and the present time both come from GetCurrentTime, so they can be
 * subtracted directly.
 */
#include "components/CUtils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/Log.h"

namespace {

Settings& Store() {
    return Engine::Current().settings();
}

}  // namespace

void CUtils::SetDouble(const std::string& key, double value) {
    Store().SetString(key, DoubleToString(value));
}

double CUtils::GetDouble(const std::string& key, double defaultValue) {
    // The default makes the same trip through text and returns unchanged. Stored text that is not
    // a number throws instead of giving the default.
    return StringToDouble(Store().GetString(key, DoubleToString(defaultValue)));
}

std::string CUtils::DoubleToString(double target) {
    // to_chars never looks at the locale, unlike streams and printf.
    std::array<char, 64> buffer{};
    // 64 characters are ample: the shortest text of a double takes at most 24.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), target);
    if (ec != std::errc{}) {
        throw std::runtime_error("CUtils.DoubleToString: cannot write the number");
    }
    return std::string(buffer.data(), end);
}

double CUtils::StringToDouble(const std::string& target) {
    if (target.empty()) {
        return 0;
    }
    double value = 0;
    const char* first = target.data();
    const char* last = first + target.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The second test refuses trailing characters: "1.5x" parses as 1.5 but stops before the x.
    if (ec != std::errc{} || end != last) {
        throw std::invalid_argument("CUtils.StringToDouble: not a number: '" +
                                    Log::Escaped(target) + "'");
    }
    return value;
}

double CUtils::GetCurrentTime() {
    const Clock& clock = Engine::Current().clock();
    return clock.NowMs() / 1000.0 + clock.LocalOffsetSeconds();
}

double CUtils::GetCurrentTimeInDays() {
    return GetCurrentTime() / 86400.0;
}

double CUtils::GetCurrentTimeInMills() {
    return GetCurrentTime() * 1000.0;
}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    // Asking for the key, not for a stamp of 0, tells an action never stamped from one stamped
    // with 0.
    if (Store().HasKey(TimeKey(action))) {
        // Whole seconds only: a stamp 59.9 seconds old has waited 59.
        return std::trunc(GetCurrentTime() - GetActionTime(action)) >= time;
    }
    // Nothing is stamped here, so the answer stays true until the caller calls SetActionTime.
    if (availableFirstTime) {
        return true;
    }
    SetActionTime(action);
    return false;
}

void CUtils::SetActionTime(const std::string& action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(const std::string& action, double time) {
    SetDouble(TimeKey(action), time);
}

double CUtils::GetActionTime(const std::string& action) {
    return GetDouble(TimeKey(action), 0);
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    const double stamp = GetActionTime(action);
    return stamp == 0 ? 0 : GetCurrentTime() - stamp;
}
