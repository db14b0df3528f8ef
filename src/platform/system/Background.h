#pragma once

#include <future>

// How work that can run beside the frame loop is started with std::async: on a thread of its
// own on the desktop; in the browser, which gives the game one thread, when its result is
// first asked for.
inline constexpr std::launch BackgroundLaunch =
#ifdef __EMSCRIPTEN__
    std::launch::deferred;
#else
    std::launch::async;
#endif
