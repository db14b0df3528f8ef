#include "screens/Character.h"

#include "platform/ui/MascotRig.h"
#include "session/Session.h"

namespace {

// The idle loop moves for about two seconds, then the figure stands still for this long: it
// breathes every few seconds, and an idle screen costs next to nothing between breaths.
constexpr float IdleRestSeconds = 4.0f;
// Its slow idle moves in discrete poses, which look as smooth at this rate.
constexpr float IdlePosesPerSecond = 12.0f;

}  // namespace

std::string Character::StartAnimation(int categoryId) {
    return "Character_" + std::to_string(categoryId) + "_Start";
}

std::string Character::IdleAnimation(int categoryId) {
    return "Character_" + std::to_string(categoryId) + "_Idle";
}

int Character::ActiveCategoryId() {
    GameManager* session = Session::Current();
    const CategoryInfo* category = session != nullptr ? session->ActiveCategory() : nullptr;
    return category != nullptr ? category->id : 0;
}

void Character::Awake() {
    characterId = ActiveCategoryId();
    if (characterId != 0) {
        Set();
    }
}

void Character::Play(const std::string& animation, bool loop) {
    if (ui::Skeleton* s = skeleton.get()) {
        // Only the mascot of the category shown is read.
        s->SetSkeletonData(ui::MascotRig::ForCategory(characterId));
        s->SetAnimation(0, animation, loop);
    }
}

void Character::Set() {
    if (isSet) {
        return;
    }
    isSet = true;
    characterId = ActiveCategoryId();
    // Without a category there is no figure to show yet; the first category change brings one.
    if (characterId != 0) {
        Play(StartAnimation(characterId), false);
    }
    const Ref<Character> self(*this);
    if (ui::Skeleton* s = skeleton.get()) {
        s->SetLoopRest(IdleRestSeconds);
        s->SetLoopPoseRate(IdlePosesPerSecond);
        s->AddCompleteListener([self](const ui::Skeleton::TrackEntry& entry) {
            if (Character* c = self.get()) {
                c->AnimationState_Complete(entry);
            }
        });
        s->SetEnabled(true);
    }
    if (GameManager* session = Session::Current()) {
        session->onLevelChanged.push_back([self] {
            if (Character* c = self.get()) {
                c->CategoryChanged();
            }
        });
    }
}

void Character::AnimationState_Complete(const ui::Skeleton::TrackEntry& trackEntry) {
    if (trackEntry.animationName == StartAnimation(characterId)) {
        Play(IdleAnimation(characterId), true);
    }
}

void Character::Follow() {
    const int id = ActiveCategoryId();
    if (!isSet || id == characterId) {
        return;
    }
    characterId = id;
    if (characterId != 0) {
        Play(StartAnimation(characterId), false);
    }
}

void Character::CategoryChanged() {
    const int id = ActiveCategoryId();
    if (id == characterId) {
        return;
    }
    Session::PlayEffect("Upgrade");
    characterId = id;
    if (characterId != 0) {
        Play(StartAnimation(characterId), false);
    }
    if (ui::Skeleton* s = skeleton.get()) {
        s->SetEnabled(true);
    }
}
