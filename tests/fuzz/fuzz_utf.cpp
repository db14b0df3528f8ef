// libFuzzer target: Utf conversions on any bytes either throw std::invalid_argument or round
// trip exactly; case mapping never changes the number of letters.
#include "platform/text/Utf.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::u16string letters = Utf::ToUtf16(text);
        Check(Utf::ToUtf8(letters) == text);
        for (const char* code : {"tr", "en"}) {
            Check(Utf::ToUpper(letters, code).size() == letters.size());
            Check(Utf::ToLower(letters, code).size() == letters.size());
        }
    } catch (const std::invalid_argument&) {
    }

    // The same bytes read as UTF-16 code units.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    try {
        const std::string utf8 = Utf::ToUtf8(units);
        Check(Utf::ToUtf16(utf8) == units);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
