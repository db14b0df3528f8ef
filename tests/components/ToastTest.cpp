/*
 * Follows a toast message through its whole life: shown at once, hidden by an animator flag, then
 * switched off or replaced by the next message in the queue. The toast is built with the same
 * builder functions the app's scene uses, and the tests look at its label, background and animator
 * from outside. Checks are made just before and just after each change, in game time counted from
 * the start.
 */
#include <gtest/gtest.h>

#include "app/scene/CanvasBuilder.h"
#include "app/scene/ToastBuilder.h"
#include "components/Toast.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ComponentScene.h"

namespace {

struct ToastTest : ::testing::Test, ComponentScene {
    Toast* toast = nullptr;
    SceneObject* background = nullptr;
    ui::Text* label = nullptr;
    ui::Animator* animator = nullptr;

    ToastTest() {
        // As the scene builds it, on a canvas of its own.
        const scene::CanvasParts canvas = scene::BuildCanvas(engine);
        toast = &scene::BuildToast(engine, canvas.root->transform());
        background = &toast->backgroundTransform->gameObject();
        label = toast->messageTransform->gameObject().GetComponent<ui::Text>();
        animator = toast->gameObject().GetComponent<ui::Animator>();
        // The canvas is switched on last, when the toast already stands under it.
        canvas.root->SetActive(true);
    }
    // The toast's own object stays active while nothing is shown, so only its two visible parts
    // tell.
    bool Visible() const { return background->activeSelf() && label->gameObject().activeSelf(); }
    float BackgroundWidth() const { return background->rectTransform()->sizeDelta().x; }
    // Runs frames until `t` seconds of game time since the start.
    void RunUntil(double t) { RunSeconds(t - engine.time().time); }
};

TEST_F(ToastTest, RegistersAndStartsHidden) {
    EXPECT_EQ(Toast::instance(), toast);
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(toast->gameObject().activeSelf());
    EXPECT_FALSE(toast->isShowing());
}

TEST_F(ToastTest, QueuedMessagesFollowEachOtherWithTheirTimesAndTheHide) {
    toast->ShowMessage("a rather long first message", 2);
    toast->ShowMessage("short", 1);
    EXPECT_EQ(label->text(), "a rather long first message");
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(animator->GetBool("show"));
    // The first message is already on screen, so the queue holds just the one still waiting.
    EXPECT_EQ(toast->queue().size(), 1u);
    const float untouched = BackgroundWidth();

    Frame();  // the plate follows the text a frame later
    const float firstWidth = BackgroundWidth();
    EXPECT_FLOAT_EQ(firstWidth, label->preferredWidth() + 60);
    EXPECT_NE(firstWidth, untouched);

    // The first message shows until 2 s and hides until 3 s. The second shows until 4 s and hides
    // until 5 s.
    RunUntil(1.9);
    EXPECT_TRUE(animator->GetBool("show"));
    RunUntil(2.1);
    EXPECT_FALSE(animator->GetBool("show"));  // hiding: still on screen
    EXPECT_TRUE(Visible());
    EXPECT_EQ(label->text(), "a rather long first message");
    RunUntil(2.95);
    EXPECT_EQ(label->text(), "a rather long first message");

    RunUntil(3.1);  // 2 s shown + 1 s hiding: the second one follows
    EXPECT_EQ(label->text(), "short");
    EXPECT_TRUE(animator->GetBool("show"));
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(toast->queue().empty());
    EXPECT_FLOAT_EQ(BackgroundWidth(), label->preferredWidth() + 60);
    EXPECT_LT(BackgroundWidth(), firstWidth);

    RunUntil(4.1);
    EXPECT_FALSE(animator->GetBool("show"));
    RunUntil(5.1);
    EXPECT_FALSE(Visible());
    // With the queue empty, the end of the hide switches the parts off instead of starting another
    // message.
    EXPECT_FALSE(toast->isShowing());
}

}  // namespace
