#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

// Temporary stand-in until the localization layer lands: shows its tag on the text label of
// its object. Replaced by the real controller at the merge.
class LanguageController : public Component {
public:
    std::string languageTag;
    std::vector<std::string> values;
    bool languaged = false;
    bool activate = true;

    void SetLanguage();
    void ChangeTag(std::string tag, bool isLanguaged);

protected:
    void OnEnable() override { SetLanguage(); }
};
