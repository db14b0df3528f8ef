/*
 * Answers questions about the user's locale, the date and the pause state. Locale comes from
 * environment variables, tried in order until one gives a usable code. Dates go from the current
 * clock's milliseconds through FromMs. The sleep flag, pause flag and listeners share one
 * process-wide state, which has no lock.
 */
#include "platform/system/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/core/Engine.h"
#include "platform/system/Clock.h"

namespace {

struct DeviceState {
    bool neverSleep = true;
    bool paused = false;
    std::map<int, std::function<void(bool)>> listeners;
    int nextId = 1;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Prefers the running engine's clock, so a fake clock there also drives the dates.
const Clock& CurrentClock() {
    static const SystemClock system;
    if (Engine::HasCurrent()) {
        return Engine::Current().clock();
    }
    return system;
}

}  // namespace

std::string Device::SystemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string v(value);
        // "pt_BR:en" is cut to "pt_BR" and then to "pt".
        v = v.substr(0, v.find(':'));
        v = v.substr(0, v.find_first_of("_.@-"));
        std::transform(v.begin(), v.end(), v.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "C.UTF-8" has become "c", which names no language, so the next variable is tried.
        if (v.empty() || v == "c" || v == "posix") {
            continue;
        }
        if (v.size() <= 3 &&
            std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isalpha(c); })) {
            return v;
        }
    }
    return "en";
}

std::string Device::SystemRegion() {
    for (const char* var : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(var);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string v(value);
        const std::size_t under = v.find('_');
        // A value without a region, such as "en", is passed over; "en_GB.UTF-8" gives "GB".
        if (under == std::string::npos) {
            continue;
        }
        v = v.substr(under + 1);
        v = v.substr(0, v.find_first_of(".@"));
        std::transform(v.begin(), v.end(), v.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (v.size() == 2 &&
            std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isalpha(c); })) {
            return v;
        }
    }
    return "";
}

std::string Device::PlatformName() {
    return SDL_GetPlatform();
}

double Device::UtcNowMs() {
    return CurrentClock().NowMs();
}

double Device::LocalNowMs() {
    const Clock& clock = CurrentClock();
    // The offset is added up front because FromMs breaks the time down as UTC.
    return clock.NowMs() + clock.LocalOffsetSeconds() * 1000.0;
}

Device::DateTime Device::FromMs(double ms) {
    // Rounding down keeps the milliseconds positive before 1970: -1500 gives -2 seconds and 500
    // ms.
    const double seconds = std::floor(ms / 1000.0);
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(ms - seconds * 1000.0)};
}

Device::DateTime Device::UtcNow() {
    return FromMs(UtcNowMs());
}
Device::DateTime Device::LocalNow() {
    return FromMs(LocalNowMs());
}

void Device::SetNeverSleep(bool on) {
    State().neverSleep = on;
    // Before SDL's video is up only the flag is stored.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (on) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

bool Device::neverSleep() {
    return State().neverSleep;
}

int Device::AddPauseListener(std::function<void(bool paused)> listener) {
    DeviceState& s = State();
    s.listeners[s.nextId] = std::move(listener);
    // Returns the id just used; ids are not handed out again after removal.
    return s.nextId++;
}

void Device::RemovePauseListener(int id) {
    State().listeners.erase(id);
}

void Device::NotifyPause(bool paused) {
    DeviceState& s = State();
    // Repeating the current state calls no listener.
    if (s.paused == paused) {
        return;
    }
    s.paused = paused;
    // Iterates over a copy, so a listener may add or remove listeners; one removed during the
    // round is still called in it.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener(paused);
        }
    }
}

bool Device::paused() {
    return State().paused;
}
