#include "localization/Language.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 2> kLanguages = {"tr", "en"};
}

std::string Language::GetLanguage() {
    return Current();
}

void Language::SetLanguage(std::string_view lang) {
    for (std::string_view known : kLanguages) {
        if (known == lang) {
            Current() = std::string(lang);
            return;
        }
    }
}

std::string& Language::Current() {
    static std::string current(kLanguages[0]);
    return current;
}
