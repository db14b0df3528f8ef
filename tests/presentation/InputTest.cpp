/*
 * Drives injected pointer, wheel and key input through a whole scene and checks which widget hears
 * of it, and in which frame. Injected events take effect when runner.Frame() runs, so the order of
 * injections and frames is what the tests are about. Injected pointer positions are design pixels,
 * while event data, touches and raycasts use screen pixels, hence the conversions between the two.
 * The fixture builds the scene anew for each test and runs one frame before the test body.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneRunner.h"
#include "WidgetScene.h"
#include "platform/core/RectTransform.h"
#include "platform/input/EventSystem.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IEndDragHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace {

// Records the drag calls it receives, as the letter board's handlers would.
class DragRecorder : public Component,
                     public ui::IPointerDownHandler,
                     public ui::IBeginDragHandler,
                     public ui::IDragHandler,
                     public ui::IEndDragHandler {
public:
    // A press is recorded without its position, so positions starts with the begin call: after
    // down, begin, drag, calls[1] belongs to positions[0].
    void OnPointerDown(ui::PointerEventData&) override { calls.push_back("down"); }
    void OnBeginDrag(ui::PointerEventData& e) override {
        calls.push_back("begin");
        positions.push_back(e.position);
    }
    void OnDrag(ui::PointerEventData& e) override {
        calls.push_back("drag");
        positions.push_back(e.position);
    }
    void OnEndDrag(ui::PointerEventData&) override { calls.push_back("end"); }
    std::vector<std::string> calls;
    std::vector<Vector2> positions;
};

// The runner must be declared before the scene, because members are initialised in that order and
// the scene is built from runner.engine.
struct InputTest : ::testing::Test {
    SceneRunner runner;
    WidgetScene scene = WidgetScene::Build(runner.engine);
    void SetUp() override { runner.Frame(); }
};

}  // namespace

TEST_F(InputTest, ClickGoesToTheTopmostButtonOnly) {
    runner.Tap(260, 640);
    EXPECT_EQ(scene.topClicks, 0) << "no listener on Top yet";
    // The tap before this one found no listener and still must not fall through: underClicks is
    // checked after both taps and has to be zero.
    scene.topButton->onClick.AddListener([this] { ++scene.topClicks; });
    runner.Tap(260, 640);
    EXPECT_EQ(scene.topClicks, 1);
    EXPECT_EQ(scene.underClicks, 0);
    // Without the upper button, the lower one takes the click.
    scene.topButton->gameObject().SetActive(false);
    runner.Tap(260, 640);
    EXPECT_EQ(scene.underClicks, 1);
}

TEST_F(InputTest, ReleaseAwayFromTheButtonIsNoClick) {
    Input::InjectPointerDown({260, 640});
    runner.Frame();
    EXPECT_TRUE(scene.topButton->pressed()) << "pressed look while held";
    // The release comes far from the button that took the press. Two frames are run so the checks
    // also hold if the move and the release are handled in different frames.
    Input::InjectPointerMove({700, 1500});
    Input::InjectPointerUp({700, 1500});
    runner.Frame(2);
    EXPECT_FALSE(scene.topButton->pressed());
    EXPECT_EQ(scene.underClicks, 0);
}

TEST_F(InputTest, DisabledOrNonInteractableWidgetsTakeNothing) {
    // A button that is not interactable: no click, and no click falls through to what is
    // under it either (nothing is).
    runner.Tap(790, 1140);
    EXPECT_EQ(scene.lockedClicks, 0);
    scene.lockedButton->SetInteractable(true);
    runner.Tap(790, 1140);
    EXPECT_EQ(scene.lockedClicks, 1);

    // A canvas group that is not interactable switches its buttons off.
    runner.Tap(790, 640);
    EXPECT_EQ(scene.groupClicks, 1);
    SceneObject* group = runner.engine.Find("Canvas/Group");
    ASSERT_NE(group, nullptr);
    group->GetComponent<ui::CanvasGroup>()->SetInteractable(false);
    runner.Tap(790, 640);
    EXPECT_EQ(scene.groupClicks, 1);
    // The lookup by name obeys the canvas group too: the button's own flag is untouched, yet it is
    // not found.
    EXPECT_EQ(ui::EventSystem::current()->FindButton("GroupButton"), nullptr);
    // Switched back on so that the next tap can be stopped by the disabled component and by
    // nothing else.
    group->GetComponent<ui::CanvasGroup>()->SetInteractable(true);

    // A disabled button component takes no click; an inactive object is not hit at all.
    SceneObject* groupButton = runner.engine.Find("Canvas/Group/GroupButton");
    groupButton->GetComponent<ui::Button>()->SetEnabled(false);
    runner.Tap(790, 640);
    EXPECT_EQ(scene.groupClicks, 1);
    groupButton->GetComponent<ui::Button>()->SetEnabled(true);
    group->SetActive(false);
    runner.Tap(790, 640);
    EXPECT_EQ(scene.groupClicks, 1);
}

TEST_F(InputTest, DragBeginsOnlyPastTheThreshold) {
    SceneObject& pad = MakeRect(runner.engine, "Pad", *scene.root, 560, 1400, 100, 100);
    pad.AddComponent<ui::Image>();
    auto& rec = pad.AddComponent<DragRecorder>();
    // The threshold is in screen pixels and must be exceeded, not just reached: 18 design pixels
    // are 9 on screen, 20 are exactly 10 and start no drag, 22 are 11 and start one.
    ui::EventSystem::current()->SetPixelDragThreshold(10);
    // At 540 x 960 one screen pixel is two design pixels.
    struct Case {
        float moveDesign;
        bool begins;
    };
    for (const Case c : {Case{18, false}, Case{20, false}, Case{22, true}}) {
        rec.calls.clear();
        Input::InjectPointerDown({600, 1450});
        runner.Frame();
        Input::InjectPointerMove({600 + c.moveDesign, 1450});
        runner.Frame();
        Input::InjectPointerUp({600 + c.moveDesign, 1450});
        runner.Frame();
        // A press that never became a drag gets no end call on release. Once the threshold is
        // passed, begin and drag both come from the one move.
        const std::vector<std::string> expected =
            c.begins ? std::vector<std::string>{"down", "begin", "drag", "end"}
                     : std::vector<std::string>{"down"};
        EXPECT_EQ(rec.calls, expected) << "moved " << c.moveDesign << " design pixels";
    }
}

TEST_F(InputTest, EveryMovementOfAFrameReachesTheDragHandler) {
    SceneObject& pad = MakeRect(runner.engine, "Pad", *scene.root, 0, 0, 1080, 1920);
    // A clear image still receives the pointer, so the pad can cover the whole screen without
    // hiding the scene.
    pad.AddComponent<ui::Image>().SetColor(Color::Clear());
    auto& rec = pad.AddComponent<DragRecorder>();
    Input::InjectPointerDown({100, 100});
    runner.Frame();
    // A fast drag over three points within one frame: each point is seen, in order.
    Input::InjectPointerMove({200, 100});
    Input::InjectPointerMove({300, 100});
    Input::InjectPointerMove({400, 100});
    runner.Frame();
    ASSERT_EQ(rec.positions.size(), 4u);  // begin and drag at the first, then two drags
    EXPECT_EQ(Input::ScreenToDesign(rec.positions[1]).x, 200);
    EXPECT_EQ(Input::ScreenToDesign(rec.positions[2]).x, 300);
    EXPECT_EQ(Input::ScreenToDesign(rec.positions[3]).x, 400);
    Input::InjectPointerUp({400, 100});
    runner.Frame();
}

TEST_F(InputTest, MovesQueuedWithAPressWaitForTheNextFrame) {
    SceneObject& pad = MakeRect(runner.engine, "Pad", *scene.root, 0, 0, 1080, 1920);
    pad.AddComponent<ui::Image>().SetColor(Color::Clear());
    auto& rec = pad.AddComponent<DragRecorder>();
    // A fast mouse: the press and a long move arrive before one frame begins.
    Input::InjectPointerDown({100, 100});
    Input::InjectPointerMove({400, 100});
    runner.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The touch stays where the press landed. The move to 400 is held back; otherwise the press
    // would be seen at a place the pointer reached later.
    EXPECT_EQ(Input::ScreenToDesign(Input::GetTouch(0).position).x, 100);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"down"}));
    runner.Frame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"down", "begin", "drag"}));
    Input::InjectPointerUp({400, 100});
    runner.Frame();
}

TEST_F(InputTest, ScrollViewFollowsDragAndWheelWithinItsContent) {
    RectTransform& content = *scene.scrollContent;
    EXPECT_EQ(content.anchoredPosition().y, 0);
    // Dragging up by 300 design pixels moves the content up by as much.
    Input::InjectPointerDown({260, 1450});
    runner.Frame();
    Input::InjectPointerMove({260, 1150});
    runner.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 300, 0.5f);
    // Content 1000 tall in a view 400 tall goes no further than 600.
    Input::InjectPointerMove({260, 500});
    runner.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 600, 0.5f);
    Input::InjectPointerUp({260, 500});
    runner.Frame();
    // The wheel turned towards the user moves on down the list; away from the user, up.
    Input::QueueScroll(Input::DesignToScreen({260, 1300}), {0, 1});
    runner.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 600 - scene.scroll->scrollSensitivity(), 0.5f);
    // The twenty notches are taken in a single frame. Together with the one before they must cover
    // the 600 back to the top, so this check relies on a sensitivity of about 29 or more.
    for (int i = 0; i < 20; ++i) {
        Input::QueueScroll(Input::DesignToScreen({260, 1300}), {0, 1});
    }
    runner.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 0, 0.5f) << "the top edge holds";
    // The wheel over something else scrolls nothing.
    Input::QueueScroll(Input::DesignToScreen({800, 200}), {0, -1});
    runner.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 0, 0.5f);
}

TEST_F(InputTest, MouseReportsItselfAsTouchZero) {
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectPointerDown({540, 960});
    runner.Frame();
    // GetTouch throws for an index past the last touch, so the count is asserted before touch 0 is
    // read.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).position, Input::DesignToScreen({540, 960}));
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    // With no new input the held touch goes from Began to Stationary, and the down flag drops
    // while the button still reads as held.
    runner.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::InjectPointerMove({560, 960});
    runner.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Moved);
    Input::InjectPointerUp({560, 960});
    runner.Frame();
    // The touch still counts in the frame of its release, so Ended can be read; it is gone one
    // frame later.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    runner.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PressAndReleaseTogetherAreSeenInTwoFrames) {
    scene.topButton->onClick.AddListener([this] { ++scene.topClicks; });
    Input::InjectPointerDown({260, 640});
    // Both events are queued before a frame runs. The first frame takes the press and leaves the
    // release for the second, so down and up are not reported at once, and the click comes with
    // the release.
    Input::InjectPointerUp({260, 640});
    runner.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, Input::TouchPhase::Began);
    EXPECT_EQ(scene.topClicks, 0);
    runner.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(scene.topClicks, 1);
}

TEST_F(InputTest, BackKeyLastsOneFrame) {
    Input::InjectKeyDown(Input::KeyCode::Escape);
    runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Input::KeyCode::Escape));
    // No key release is injected: the down state has to drop by itself in the next frame.
    runner.Frame();
    EXPECT_FALSE(Input::GetKeyDown(Input::KeyCode::Escape));
}

TEST_F(InputTest, ScriptsFindButtonsByNameTopmostFirst) {
    ui::EventSystem& es = *ui::EventSystem::current();
    ASSERT_EQ(es.FindButton("Top"), scene.topButton);
    EXPECT_EQ(es.FindButton("Locked"), nullptr) << "not interactable";
    EXPECT_EQ(es.FindButton("Nothing"), nullptr);
    const Vector2 c = Input::ScreenToDesign(scene.topButton->ScreenCenter());
    EXPECT_NEAR(c.x, 260, 0.5f);
    EXPECT_NEAR(c.y, 640, 0.5f);
    // Another button lies under this point, so the raycast has to pick the upper of the two.
    EXPECT_EQ(es.RaycastTopmost(scene.topButton->ScreenCenter()), &scene.topButton->gameObject());
}
