/*
 * Adds a checksum member to a document's text and later tests it. Seal puts the member in place of
 * the closing brace; Check cuts that tail off, puts the brace back and takes the CRC-32 again.
 * Both rely on the same fixed tail layout, so they must change together.
 */
#include "session/SaveSeal.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace {

// ,"checksum":"  then eight digits, then "}
constexpr std::string_view kOpening = ",\"checksum\":\"";
constexpr std::size_t kDigits = 8;
// 13 + 8 + 2 = 23 characters, the last two being the closing quote and brace.
constexpr std::size_t kTail = kOpening.size() + kDigits + 2;

// Runs over both parts as if joined, so that Check need not copy the text to restore its brace.
std::uint32_t Crc(std::string_view head, std::string_view end) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const std::string_view part : {head, end}) {
        // zlib answers 0 for a null buffer, whatever came before: an empty part is skipped.
        // Lengths are uInt: FileIO reads at most 64 MiB.
        if (!part.empty()) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(part.data()),
                        static_cast<uInt>(part.size()));
        }
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

std::string SaveSeal::Seal(std::string_view document) {
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(Crc(document, {})));
    std::string out(document.substr(0, document.empty() ? 0 : document.size() - 1));
    out += kOpening;
    out.append(digits, kDigits);
    out += "\"}";
    return out;
}

SaveSeal::State SaveSeal::Check(std::string_view text) {
    // The size test comes first: on a shorter text the unsigned subtractions would wrap.
    if (text.size() < kTail + 1 || text.substr(text.size() - kTail, kOpening.size()) != kOpening ||
        text.substr(text.size() - 2) != "\"}") {
        return State::Unsealed;
    }
    const std::string_view digits = text.substr(text.size() - kDigits - 2, kDigits);
    std::uint32_t claimed = 0;
    for (const char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            // Capitals stay at -1 and give Broken, as Seal writes lowercase only.
            value = c - 'a' + 10;
        }
        if (value < 0) {
            return State::Broken;
        }
        claimed = (claimed << 4) | static_cast<std::uint32_t>(value);
    }
    return Crc(text.substr(0, text.size() - kTail), "}") == claimed ? State::Whole : State::Broken;
}
