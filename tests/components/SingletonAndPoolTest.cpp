/*
 * Checks two things against an engine on a fake clock: the static slot that a SingletonComponent
 * type keeps for its instance, and the pool that copies a prefab under a parent object. The
 * singleton tests add components, read the slot and count the captured log lines. The pool tests
 * ask for copies and switch them on or off directly, since a copy's own active flag is what marks
 * it as in use. Destruction is deferred, so tests that destroy something run a frame before they
 * check that it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/ObjectPool.h"
#include "components/SingletonComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "support/FrameLoop.h"

// Each test has its own singleton type, so that no slot carries over between tests. A named
// namespace shows that the log lines carry the type's full name.
namespace singleton_test {
struct Registry : SingletonComponent<Registry> {};
struct Lonely : SingletonComponent<Lonely> {};
struct Reborn : SingletonComponent<Reborn> {};
}  // namespace singleton_test

namespace {

using singleton_test::Lonely;
using singleton_test::Reborn;
using singleton_test::Registry;

struct SingletonAndPoolTest : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    FrameLoop loop{*clock, engine};

    void Frame() { loop.Frames(); }
    // Both texts are prefixes to which a test adds the full type name. The null warning also ends
    // with a full stop after the name, the other one does not.
    static constexpr const char* NullWarning =
        "[SingletonComponent] Returning null instance for component of type ";
    static constexpr const char* AlreadySet = "[SingletonComponent] Instance already set for type ";
};

TEST_F(SingletonAndPoolTest, InstanceBeforeAnyExistsWarnsOnEveryRead) {
    Log::Capture log;
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_FALSE(Lonely::Exists());
    // Exists() was called as well, so a count of exactly 2 also shows that asking for existence
    // logs nothing.
    EXPECT_EQ(log.Count(Log::Level::Warning, std::string(NullWarning) + "singleton_test::Lonely."),
              2);
}

TEST_F(SingletonAndPoolTest, SecondComponentWarnsOnceAndTheFirstStays) {
    auto& first = engine.CreateObject("first")->AddComponent<Registry>();
    // Capturing starts after the first component is in place, so only what the second one logs is
    // counted.
    Log::Capture log;
    auto& second = engine.CreateObject("second")->AddComponent<Registry>();
    Frame();
    EXPECT_EQ(log.Count(Log::Level::Warning, std::string(AlreadySet) + "singleton_test::Registry"),
              1);
    EXPECT_EQ(Registry::Instance(), &first);
    EXPECT_NE(Registry::Instance(), &second);
    EXPECT_TRUE(second.enabled());  // ignored by the slot, not switched off
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SingletonAndPoolTest, DestroyedInstanceIsReplacedWithoutWarning) {
    Ref<SceneObject> old = engine.CreateObject("old");
    old->AddComponent<Reborn>();
    Object::Destroy(old.get());
    // The destruction needs this frame to complete before the slot is read as empty.
    Frame();
    EXPECT_FALSE(Reborn::Exists());

    Log::Capture log;
    auto& fresh = engine.CreateObject("new")->AddComponent<Reborn>();
    EXPECT_EQ(Reborn::Instance(), &fresh);
    EXPECT_EQ(log.lines().size(), 0u);
}

// Shares the engine of the base fixture, which is constructed before these members, so the holder
// can be created in an initialiser.
struct PoolFixture : SingletonAndPoolTest {
    SceneObject& holder = *engine.CreateObject("holder");
    Prefab tile{"tile", false, true, {}};

    static int ActiveCount(const ObjectPool& pool) {
        int n = 0;
        for (SceneObject* o : pool.instantiatedObjects()) {
            // Counts each copy's own flag and not its state in the hierarchy, so switching the
            // holder off would not change the result.
            n += o->activeSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PoolFixture, EmptyPoolMakesAnActiveCopyAndGrowsByOne) {
    ObjectPool pool(tile, 0, holder.transform());
    EXPECT_TRUE(pool.instantiatedObjects().empty());
    SceneObject& a = pool.GetObject();
    // A copy made on demand comes back active, so it already counts as in use at the next call.
    // Copies made in advance start inactive instead.
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(a.parent(), &holder);
    SceneObject& b = pool.GetObject();  // a is in use
    EXPECT_NE(&a, &b);
    EXPECT_EQ(pool.instantiatedObjects().size(), 2u);
    EXPECT_EQ(ActiveCount(pool), 2);
}

TEST_F(PoolFixture, FreeCopiesAreHandedOutInListOrderStillInactive) {
    ObjectPool pool(tile, 3, holder.transform());
    ASSERT_EQ(pool.instantiatedObjects().size(), 3u);
    EXPECT_EQ(ActiveCount(pool), 0);
    // This is a copy of the list, so the expected order stays fixed whatever later calls do to the
    // pool.
    const auto copies = pool.instantiatedObjects();

    // Not activated by its caller, the same copy comes back.
    SceneObject& first = pool.GetObject();
    EXPECT_EQ(&first, copies[0]);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(&pool.GetObject(), copies[0]);

    for (SceneObject* c : copies) {
        c->SetActive(true);
    }
    // With all three switched on, this leaves the middle one as the only free copy, and the pool
    // must find it without growing.
    copies[1]->SetActive(false);  // given back by its user, not through the pool
    EXPECT_EQ(&pool.GetObject(), copies[1]);
    EXPECT_EQ(pool.instantiatedObjects().size(), 3u);
}

TEST_F(PoolFixture, ActiveCopyUnderAnInactiveParentCountsAsInUse) {
    ObjectPool pool(tile, 1, holder.transform());
    SceneObject& copy = pool.GetObject();
    copy.SetActive(true);
    holder.SetActive(false);
    EXPECT_FALSE(copy.activeInHierarchy());
    SceneObject& next = pool.GetObject();
    EXPECT_NE(&next, &copy);
    EXPECT_EQ(pool.instantiatedObjects().size(), 2u);
}

TEST_F(PoolFixture, ReturningAndDestroyingEmptiesThePool) {
    ObjectPool pool(tile, 2, holder.transform());
    // A Ref can still be tested after its object has been destroyed, which the check after the
    // frame depends on.
    Ref<SceneObject> old = &pool.GetObject();
    old->SetActive(true);
    pool.ReturnAllObjectsToPool();
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(pool.instantiatedObjects().size(), 2u);

    pool.ReturnAndDestroyAllObjectsToPool();
    EXPECT_FALSE(old->activeSelf());  // gone from the screen at once
    EXPECT_TRUE(pool.instantiatedObjects().empty());
    // Asked for before the frame, while the old copies still await destruction. The pool must make
    // a new one and not hand out one of those.
    SceneObject& fresh = pool.GetObject();
    EXPECT_TRUE(fresh.activeSelf());
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(&holder.child(0), &fresh);
}

}  // namespace
