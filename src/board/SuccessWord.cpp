#include "board/SuccessWord.h"

#include "localization/Language.h"
#include "platform/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

void SuccessWord::Load() {
    if (!langImages.empty()) {
        return;
    }
    for (const ui::Sprite& sprite : images) {
        const std::string& name = sprite.name();
        const std::size_t underscore = name.rfind('_');
        const std::string key =
            underscore == std::string::npos ? name : name.substr(underscore + 1);
        langImages[key].push_back(sprite);
    }
}

void SuccessWord::Animate() {
    Load();
    if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) {
        return;
    }
    if (gameObject().activeSelf()) {
        return;
    }
    const auto it = langImages.find(Language::GetLanguage());
    if (it == langImages.end() || it->second.empty()) {
        return;
    }
    const std::vector<ui::Sprite>& sprites = it->second;
    std::size_t s = 0;
    if (sprites.size() > 1) {
        // The last picture of the list is never drawn.
        s = std::uniform_int_distribution<std::size_t>(0, sprites.size() - 2)(random_);
    }
    if (ui::Image* picture = image.get()) {
        picture->SetSprite(sprites.at(s));
    }
    gameObject().SetActive(true);
    if (ui::Animator* a = animator.get()) {
        a->SetEnabled(true);
    }
}

void SuccessWord::AnimationFinished() {
    if (ui::Animator* a = animator.get()) {
        a->SetEnabled(false);
    }
    gameObject().SetActive(false);
}
