#pragma once

#include <filesystem>
#include <string>

#include "platform/net/Share.h"

// The words of the toast that tells the player what a desktop share did.
class ShareMessage {
public:
    // "Copied to the clipboard" or "Ready to share", with the folder where the picture of the
    // board is when one was kept, in the current language.
    static std::string Text(const Share::Shared& shared);
    // The folder of `file` as a player reads it: the home folder written "~", and one longer
    // than MaxFolderLength bytes only by its last name ("…/cache"), itself cut to as many.
    static std::string Folder(const std::filesystem::path& file);
    static constexpr std::size_t MaxFolderLength = 18;
};
