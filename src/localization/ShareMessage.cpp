/*
 * Picks the toast's text key by whether a picture file exists and whether the share was copied,
 * and passes the file name as "[1]".
 */
#include "localization/ShareMessage.h"

#include "localization/Language.h"

std::string ShareMessage::Text(const Share::Shared& shared) {
    if (shared.file) {
        return Language::getText(
            shared.copiedToClipboard ? "shareCopiedPicture" : "shareReadyPicture",
            {shared.file->filename().string()});
    }
    return Language::getText(shared.copiedToClipboard ? "shareCopied" : "shareReady");
}
