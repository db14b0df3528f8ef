/*
 * Opens SDL_mixer at run time and looks up the functions the game calls through it. The first Get
 * runs Open once, even with several threads asking, and the text Open returns is kept as the
 * outcome: empty means usable, anything else makes Get return nullptr. A failure is remembered,
 * not tried again.
 */
#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace audio {

namespace {

// The name of SDL_mixer's interface for SDL 2.
constexpr const char* MixerLibraryName = "libSDL2_mixer-2.0.so.0";

struct MixerLoad {
    std::once_flag once;
    std::string error;
};

MixerLoad& MixerLoadState() {
    static MixerLoad loaded;
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    // Kept open for the life of the process: its decoders may keep threads and state that
    // a close would pull from under them.
    static MixerLibrary library;
    MixerLoad& state = MixerLoadState();
    // call_once makes other callers wait until Open is done, so none sees half the pointers filled
    // in.
    std::call_once(state.once, [&] { state.error = library.Open(); });
    return state.error.empty() ? &library : nullptr;
}

const std::string& MixerLibrary::error() {
    // Makes sure the opening was tried; before that the text would be empty and read as success.
    Get();
    return MixerLoadState().error;
}

std::string MixerLibrary::Open() {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookups of others.
    handle_ = dlopen(MixerLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        return std::string("cannot open ") + MixerLibraryName +
               (why != nullptr ? ": " + std::string(why) : "");
    }
    std::string missing;
    auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle_, name));
        if (function == nullptr) {
            // Gathers every absent name, so one message can read "lacks Mix_FreeChunk,
            // Mix_Playing".
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    };
    find(OpenAudioDevice, "Mix_OpenAudioDevice");
    find(CloseAudio, "Mix_CloseAudio");
    find(AllocateChannels, "Mix_AllocateChannels");
    find(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    find(FreeChunk, "Mix_FreeChunk");
    find(PlayChannelTimed, "Mix_PlayChannelTimed");
    find(HaltChannel, "Mix_HaltChannel");
    find(Playing, "Mix_Playing");
    if (!missing.empty()) {
        return std::string(MixerLibraryName) + " lacks " + missing;
    }
    return "";
}

}  // namespace audio
