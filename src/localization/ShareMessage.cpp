#include "localization/ShareMessage.h"

#include <cstdlib>
#include <string_view>

#include "localization/Language.h"

std::string ShareMessage::Folder(const std::filesystem::path& file) {
    std::string folder = file.parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home != nullptr ? home : "";
    if (prefix.size() > 1 && folder.starts_with(prefix) &&
        (folder.size() == prefix.size() || folder[prefix.size()] == '/')) {
        folder = "~" + folder.substr(prefix.size());
    }
    // A long folder would not fit the toast: its own name says where to look.
    if (folder.size() > MaxFolderLength) {
        folder = "\u2026/" + file.parent_path().filename().string();
    }
    return folder;
}

std::string ShareMessage::Text(const Share::Shared& shared) {
    if (shared.file) {
        return Language::getText(
            shared.copiedToClipboard ? "shareCopiedPicture" : "shareReadyPicture",
            {Folder(*shared.file)});
    }
    return Language::getText(shared.copiedToClipboard ? "shareCopied" : "shareReady");
}
