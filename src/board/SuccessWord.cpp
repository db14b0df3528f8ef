/*
 * Picks and shows a random praise picture for the current language. Load groups the pictures once,
 * Animate draws from the matching group and wakes the object, and AnimationFinished puts animator
 * and object back to rest, which lets the next Animate through.
 */
#include "board/SuccessWord.h"

#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

void SuccessWord::Load() {
    if (!langImages.empty()) {
        return;
    }
    for (const ui::Sprite& sprite : images) {
        const std::string& name = sprite.name();
        const std::size_t underscore = name.rfind('_');
        // A name such as "good_job_en" files under "en"; a name without an underscore is its own
        // key.
        const std::string key =
            underscore == std::string::npos ? name : name.substr(underscore + 1);
        langImages[key].push_back(sprite);
    }
}

void SuccessWord::Animate() {
    Load();
    Random& random = engine().random();
    if (random.Range(0, 2) == 1) {
        return;
    }
    // An active object means a praise is still playing, so this call leaves it alone.
    if (gameObject().activeSelf()) {
        return;
    }
    const auto it = langImages.find(Language::GetLanguage());
    if (it == langImages.end() || it->second.empty()) {
        return;
    }
    const std::vector<ui::Sprite>& sprites = it->second;
    // Over every picture of the list: the last one shows too.
    const std::size_t s = random.Index(sprites.size());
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
