/*
 * Builds the message shown after sharing, naming a saved picture's folder in a short form.
 */
#include "localization/ShareMessage.h"

#include <cstdlib>
#include <string_view>

#include "localization/Language.h"

std::string ShareMessage::Folder(const std::filesystem::path& file) {
    std::string folder = file.parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home != nullptr ? home : "";
    // The match must end at a path separator: with HOME "/home/me", "/home/me/Pics" becomes
    // "~/Pics" but "/home/me2" stays. An unset HOME or "/" is not shortened.
    if (prefix.size() > 1 && folder.starts_with(prefix) &&
        (folder.size() == prefix.size() || folder[prefix.size()] == '/')) {
        folder = "~" + folder.substr(prefix.size());
    }
    // A long folder would not fit the toast: its own name says where to look.
    if (folder.size() > MaxFolderLength) {
        std::string name = file.parent_path().filename().string();
        if (name.size() + 2 > MaxFolderLength) {
            // Cut between letters, not inside one.
            std::size_t cut = MaxFolderLength - 3;
            // Bytes of the form 10xxxxxx continue a UTF-8 letter, so the cut moves back to the
            // letter's first byte and drops it whole.
            while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            name = name.substr(0, cut) + "\u2026";
        }
        folder = "\u2026/" + name;
    }
    return folder;
}

std::string ShareMessage::Text(const Share::Shared& shared) {
    // The folder fills the text's "[1]".
    if (shared.file) {
        return Language::getText(
            shared.copiedToClipboard ? "shareCopiedPicture" : "shareReadyPicture",
            {Folder(*shared.file)});
    }
    return Language::getText(shared.copiedToClipboard ? "shareCopied" : "shareReady");
}
