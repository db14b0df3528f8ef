#pragma once

#include <string>

#include "platform/Share.h"

// The words of the toast that tells the player what a desktop share did.
class ShareMessage {
public:
    // "Copied to the clipboard" or "Ready to share", with the picture's file name when a
    // picture was kept, in the current language.
    static std::string Text(const Share::Shared& shared);
};
