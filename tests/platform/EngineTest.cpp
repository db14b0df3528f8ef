/*
 * Drives a real Engine frame by frame on a fake clock and checks the order and timing of what it
 * calls. The lifecycle tests attach Recorder components that append to one journal, and the
 * routine tests attach a Runner whose coroutines log where they resume. Other tests cover
 * hierarchy, prefabs, fixed steps and transforms. Much of the work is deferred to the frame, such
 * as Start, Update and destruction, so tests check the state both before and after calling Frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "support/FrameLoop.h"

namespace {

// Records every lifecycle call it receives into a shared journal.
class Recorder : public Component {
public:
    // Keeps a reference to the journal, which must therefore outlive the component. Several
    // recorders can share one journal, and the tag tells their entries apart.
    Recorder(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}

    int updates = 0;

protected:
    void Awake() override { journal_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal_.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal_.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        journal_.push_back(tag_ + ".Update");
    }
    void OnDisable() override { journal_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal_.push_back(tag_ + ".OnDestroy"); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

struct EngineTest : ::testing::Test {
    // The journal outlives the engine, whose teardown still reports to it.
    std::vector<std::string> journal;
    // Members are built in this order and destroyed in reverse: the engine takes the clock, and
    // the loop refers to both, so neither may move below its users.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    FrameLoop loop{*clock, engine};

    // One frame of 1/30 s: the loop moves the fake clock and runs the engine, so game time passes
    // only through here unless a test moves the clock itself.
    void Frame() { loop.Frames(); }
};

TEST_F(EngineTest, LifecycleRunsInOrderFromCreationToDestruction) {
    Ref<SceneObject> obj = engine.CreateObject("a");
    obj->AddComponent<Recorder>(journal, "a");
    // Adding a component to an active object calls Awake and OnEnable before AddComponent returns;
    // Start is left for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    Frame();
    Frame();
    // The frame that follows adds no Update, because the object is off. Switching it on again
    // gives OnEnable but no second Start.
    obj->SetActive(false);
    Frame();
    obj->SetActive(true);
    // Destruction is only queued, so the next frame still updates the component before OnDisable
    // and OnDestroy run.
    Object::Destroy(obj.get());
    EXPECT_TRUE(obj);  // still there until the frame ends
    Frame();

    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.Update", "a.OnDisable", "a.OnEnable",
                                                 "a.Update", "a.OnDisable", "a.OnDestroy"}));
    // After the object is gone the Ref tests false and equals nullptr, while using it throws
    // instead of touching freed memory.
    EXPECT_FALSE(obj);
    EXPECT_EQ(obj, nullptr);
    EXPECT_THROW(obj->name(), MissingReferenceError);
}

TEST_F(EngineTest, InactiveObjectsWakeOnFirstActivationAndComponentsAddedMidFrameStartNextFrame) {
    // The last argument creates the parent inactive. The child is active in itself, yet counts as
    // inactive in the hierarchy, and so its component does not even get Awake.
    Ref<SceneObject> parent = engine.CreateObject("parent", nullptr, false, false);
    Ref<SceneObject> child = engine.CreateObject("child", &parent->transform());
    auto& rec = child->AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Frame();
    EXPECT_EQ(rec.updates, 0);

    // Activating the parent wakes the child's component inside this call, without waiting for a
    // frame.
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(rec.updates, 1);

    rec.SetEnabled(false);
    Frame();
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(journal.back(), "c.OnDisable");
}

TEST_F(EngineTest, DisabledComponentStartsOnlyOnceEnabled) {
    Ref<SceneObject> obj = engine.CreateObject("a");
    auto& rec = obj->AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable have already run at this point, but Start has not. Disabling now must
    // hold Start back until the component is enabled again, however many frames pass.
    rec.SetEnabled(false);
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 0);
    rec.SetEnabled(true);
    // Start and the first Update fall in the same frame, so updates is already 1 below.
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 1);
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(EngineTest, HierarchyKeepsSiblingOrderAndRejectsCycles) {
    Ref<SceneObject> root = engine.CreateObject("root");
    Transform& t = root->transform();
    Ref<SceneObject> a = engine.CreateObject("a", &t);
    Ref<SceneObject> b = engine.CreateObject("b", &t);
    Ref<SceneObject> c = engine.CreateObject("c", &t);
    // The order goes from a, b, c to c, a, b, which puts a at index 1. Moving a to the end then
    // gives c, b, a.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0).gameObject().name(), "c");
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(t.GetChild(2).gameObject().name(), "a");
    EXPECT_THROW(t.GetChild(3), std::out_of_range);
    // b is a child of root, so making it root's parent would close a loop. The call throws and, as
    // the last check shows, root still has no parent.
    EXPECT_THROW(t.SetParent(&b->transform()), std::invalid_argument);
    EXPECT_EQ(engine.Find("root/b"), b.get());
    EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST_F(EngineTest, DestroyingAParentTearsDownChildrenAndTheirReferences) {
    Ref<SceneObject> parent = engine.CreateObject("p");
    Ref<SceneObject> child = engine.CreateObject("c", &parent->transform());
    // A Ref to a component follows the component's own life, so it empties here although only the
    // parent object was destroyed.
    Ref<Recorder> rec = &child->AddComponent<Recorder>(journal, "c");
    Object::Destroy(parent.get());
    Frame();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rec);
    EXPECT_EQ(journal.back(), "c.OnDestroy");
}

TEST_F(EngineTest, DestroyingAComponentKeepsTheObject) {
    Ref<SceneObject> obj = engine.CreateObject("a");
    Ref<Recorder> rec = &obj->AddComponent<Recorder>(journal, "a");
    Object::Destroy(rec.get());
    // The component can still be found until the frame ends, just as a destroyed object stays
    // reachable until then.
    EXPECT_NE(obj->GetComponent<Recorder>(), nullptr);
    Frame();
    EXPECT_FALSE(rec);
    EXPECT_TRUE(obj);
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
}

// The prefab's builder runs on the new object before any Awake, so a component can rely on its
// fields there. If Awake ran inside AddComponent, as it does on a live object, seenAtAwake would
// be empty.
TEST_F(EngineTest, PrefabFieldsAreSetBeforeAwake) {
    struct Tile : Component {
        std::string letter;
        std::string seenAtAwake;
        void Awake() override { seenAtAwake = letter; }
    };
    Prefab prefab{"tile", true, true,
                  [](SceneObject& root) { root.AddComponent<Tile>().letter = "Ş"; }};
    Ref<SceneObject> copy = engine.Instantiate(prefab, nullptr);
    ASSERT_NE(copy->rectTransform(), nullptr);
    EXPECT_EQ(copy->GetComponent<Tile>()->seenAtAwake, "Ş");
}

TEST_F(EngineTest, ACopyMadeInactiveUnderAShownParentWakesOnlyWhenSwitchedOn) {
    Ref<SceneObject> parent = engine.CreateObject("shown");
    Prefab prefab{"popup", true, true,
                  [this](SceneObject& root) { root.AddComponent<Recorder>(journal, "copy"); }};
    // The last argument overrides the active state stored in the prefab, so the recorder is built
    // but gets no Awake under the shown parent.
    Ref<SceneObject> copy = engine.Instantiate(prefab, &parent->transform(), false);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    // Without the flag the copy takes the prefab's and wakes at once under a shown parent.
    journal.clear();
    engine.Instantiate(prefab, &parent->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

// Thirty frames of 1/30 s make one second, which holds 50 steps of 0.02 s. A frame is longer than
// a step, so some frames run one step and others two.
TEST_F(EngineTest, FixedStepsRunAtFiftyPerSecond) {
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(engine.time().fixedStepCount, 50u);
    EXPECT_NEAR(engine.time().time, 1.0, 1e-4);
    EXPECT_EQ(engine.time().frameCount, 30u);
}

TEST_F(EngineTest, LongStallsAdvanceGameTimeByAtMostTheCap) {
    Frame();
    // Moves the clock without a frame, so the next RunFrame sees a single gap of ten seconds.
    clock->AdvanceSeconds(10);
    engine.RunFrame();
    // Game time is capped while real time is not: it keeps the full ten seconds plus the 1/30 s of
    // the first frame.
    EXPECT_NEAR(engine.time().deltaTime, engine.time().maximumDeltaTime, 1e-6);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 10 + 1.0 / 30, 1e-6);
}

TEST_F(EngineTest, TransformsComposeThroughTheHierarchy) {
    Ref<SceneObject> parent = engine.CreateObject("p");
    Ref<SceneObject> child = engine.CreateObject("c", &parent->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerZ(90);
    child->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0) doubles to (2, 0), a
    // quarter turn makes it (0, 2), and the shift by 10 gives (10, 2).
    const Vector3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);

    child->transform().SetPosition({0, 0, 0});
    const Vector3 back = child->transform().position();
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // Moving under another parent keeps the world position unless asked otherwise.
    Ref<SceneObject> other = engine.CreateObject("o");
    other->transform().SetLocalPosition({5, 5, 0});
    child->transform().SetParent(&other->transform());
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    // To stay at world 0 under a parent at 5, the local x has to become -5.
    EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
    // With false the local position is kept instead, so x stays -5 and the world position changes.
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
}

TEST_F(EngineTest, RotateAroundTurnsPositionAndRotation) {
    Ref<SceneObject> obj = engine.CreateObject("o");
    obj->transform().SetPosition({2, 0, 0});
    // The object lies one unit to the right of the point (1, 0). A quarter turn puts it one unit
    // above, at (1, 1), and its own rotation turns by the same 90 degrees.
    obj->transform().RotateAround({1, 0, 0}, Vector3::Forward(), 90);
    EXPECT_NEAR(obj->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(obj->transform().position().y, 1, 1e-4);
    EXPECT_NEAR(obj->transform().rotation().EulerZ(), 90, 1e-3);
}

TEST_F(EngineTest, RectTransformPlacesByAnchorsPivotAndSize) {
    Ref<SceneObject> canvas = engine.CreateObject("canvas", nullptr, true);
    RectTransform& c = *canvas->rectTransform();
    // Without a parent the canvas takes its size from here. It is centred on the origin, so its
    // edges lie at x = -540 and 540 and y = -960 and 960.
    c.SetSizeDelta({1080, 1920});
    Ref<SceneObject> panel = engine.CreateObject("panel", &c, true);
    RectTransform& p = *panel->rectTransform();

    // Stretched along the top, 200 high, pivot at its top edge.
    p.SetAnchors({0, 1}, {1, 1});
    p.SetPivot({0.5f, 1});
    // On a stretched axis the size is added to the distance between the anchors: 1080 - 40 = 1040
    // wide. Vertically the anchors coincide, so 200 is the height itself.
    p.SetSizeDelta({-40, 200});
    p.SetAnchoredPosition({0, -10});
    EXPECT_EQ(p.size(), (Vector2{1040, 200}));
    // Corner 0 is the bottom left and corner 2 the top right. The top edge sits 10 below the
    // canvas top, at 950, and the bottom edge 200 lower, at 750.
    const auto corners = p.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, -520, 1e-3);
    EXPECT_NEAR(corners[0].y, 960 - 210, 1e-3);
    EXPECT_NEAR(corners[2].x, 520, 1e-3);
    EXPECT_NEAR(corners[2].y, 950, 1e-3);

    // Setting the world position writes the anchored position back.
    p.SetPosition({0, 0, 0});
    // The pivot, on the panel's top edge, is now at world y 0, which is 960 below the anchor line
    // at the canvas top.
    EXPECT_NEAR(p.anchoredPosition().y, -960, 1e-3);

    // Offsets move the edges independently.
    p.Stretch();
    // Each offset is measured from its own corner of the canvas, so insets of 10 and 30 leave 1080
    // - 40 = 1040 across, and 20 and 40 leave 1920 - 60 = 1860 up.
    p.SetOffsetMin({10, 20});
    p.SetOffsetMax({-30, -40});
    EXPECT_EQ(p.size(), (Vector2{1040, 1860}));
    EXPECT_NEAR(p.rect().x + p.localPosition().x, -540 + 10, 1e-3);
}

// A component whose routines record their progress.
class Runner : public Component {
public:
    std::vector<std::string> log;

    // Passes through each kind of wait once and logs the frame or step count on resuming, so the
    // log shows both the order and the moment. Awaiting Child() holds this routine until the child
    // has finished.
    Routine Waits() {
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("frame " + std::to_string(engine().time().frameCount));
        co_await WaitSeconds{0.1f};
        log.push_back("seconds " + std::to_string(engine().time().frameCount));
        co_await WaitFixedStep{};
        log.push_back("fixed " + std::to_string(engine().time().fixedStepCount));
        co_await Child();
        log.push_back("after child");
        co_await WaitEndOfFrame{};
        log.push_back("end of frame");
    }
    Routine Child() {
        co_await NextFrame{};
        log.push_back("child");
    }
    // Has no end of its own, so it stops only from outside. Each tick is counted before the wait,
    // which makes the first one fall inside StartRoutine.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    int ticks = 0;
};

TEST_F(EngineTest, RoutinesWaitForFramesSecondsFixedStepsAndChildren) {
    Ref<SceneObject> obj = engine.CreateObject("r");
    auto& runner = obj->AddComponent<Runner>();
    runner.StartRoutine(runner.Waits());
    // StartRoutine runs the body up to its first wait before it returns, so "start" is logged with
    // no frame run yet.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"start"}));
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_EQ(runner.log.size(), 7u);
    EXPECT_EQ(runner.log[1], "frame 1");
    // 0.1 s of game time after frame 1 is reached at frame 4 (1/30 s a frame).
    EXPECT_EQ(runner.log[2], "seconds 4");
    // Frame 4 ends after fixed step 6; the next step, 7, comes at the start of frame 5.
    EXPECT_EQ(runner.log[3], "fixed 7");
    EXPECT_EQ(runner.log[4], "child");
    EXPECT_EQ(runner.log[6], "end of frame");
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, RoutinesStopWithTheirObject) {
    Ref<SceneObject> obj = engine.CreateObject("r");
    auto& runner = obj->AddComponent<Runner>();
    runner.StartRoutine(runner.Forever());
    Frame();
    Frame();
    // One tick at the start and one in each of the two frames.
    EXPECT_EQ(runner.ticks, 3);
    obj->SetActive(false);
    Frame();
    obj->SetActive(true);
    Frame();
    EXPECT_EQ(runner.ticks, 3);  // re-enabling does not restart it

    runner.StartRoutine(runner.Forever());
    // Destroying the object leaves the routine in place until the frame ends; only then does the
    // running count fall to zero.
    Object::Destroy(obj.get());
    Frame();
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, RoutinesCannotStartOnInactiveObjectsAndErrorsAreLogged) {
    Log::Capture capture;
    Ref<SceneObject> obj = engine.CreateObject("r", nullptr, false, false);
    auto& runner = obj->AddComponent<Runner>();
    // On an inactive object the handle tests false and the body is not entered at all, so not even
    // the first tick is counted.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
    EXPECT_EQ(runner.ticks, 0);

    obj->SetActive(true);
    runner.StartRoutine(runner.Throws());
    // The exception comes on resuming, inside the frame. The engine logs it and drops the routine
    // instead of letting it out of RunFrame.
    Frame();
    EXPECT_EQ(capture.Count(Log::Level::Error, "Routine Exception : boom"), 1);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, StoppingOneRoutineLeavesTheOthers) {
    Ref<SceneObject> obj = engine.CreateObject("r");
    auto& runner = obj->AddComponent<Runner>();
    RoutineHandle first = runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Forever());
    runner.StopRoutine(first);
    Frame();
    // Two ticks come from the two starts and one from the frame, in which only the second routine
    // still runs. The handle picks out one routine even though both come from the same method.
    EXPECT_EQ(runner.ticks, 3);
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
}

TEST_F(EngineTest, ExceptionsInUpdateAreLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void Update() override { throw std::out_of_range("index 7"); }
    };
    Log::Capture capture;
    Ref<SceneObject> obj = engine.CreateObject("f");
    // The faulty component is added before the recorder on the same object, so the check below
    // shows that one failed Update does not cost the next component its own.
    obj->AddComponent<Faulty>();
    auto& rec = obj->AddComponent<Recorder>(journal, "r");
    Frame();
    EXPECT_EQ(capture.Count(Log::Level::Error, "Update Exception : index 7"), 1);
    EXPECT_EQ(rec.updates, 1);
}

}  // namespace
