/*
 * Runs small scenes frame by frame and checks which component hooks are called, in what order, and
 * what is left of the object tree. Probes write each hook into a journal owned by the fixture; a
 * test acts, takes the journal and compares it with the full expected list. Taking it empties it,
 * so each comparison covers only what happened since the last one. Tests that change the scene in
 * the middle of a frame do so through a probe's onUpdate callback.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Verdalune::Engine;

namespace {

using Journal = std::vector<std::string>;

// Records every hook call as "tag:Hook".
class Probe : public Component {
public:
    // Keeps a reference to the journal, so the journal must outlive the probe, including its
    // OnDisable and OnDestroy.
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        // Noted before the callback runs, so the entry is there even if the callback throws, and
        // it precedes whatever hooks the callback sets off.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Optional; lets a test act from inside a running Update, where destruction and component
    // creation behave differently than between frames.
    std::function<void(Probe&)> onUpdate;

private:
    void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    Journal& journal_;
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    // Leaves an empty journal behind. Calling it without using the result drops the setup hooks.
    Journal TakeJournal() { return std::exchange(journal, {}); }
    Probe& AddProbe(GameObject& o, std::string tag) { return o.AddComponent<Probe>(journal, std::move(tag)); }
    Journal journal; // outlives the scene: teardown hooks write to it
    // Must stay declared below journal: members are destroyed in reverse order.
    Scene scene;
};

TEST_F(SceneTest, HooksRunInEngineOrder) {
    GameObject& o = scene.CreateObject("o");
    AddProbe(o, "a");
    // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
    EXPECT_EQ(TakeJournal(), (Journal{"a:Awake", "a:OnEnable"}));
    scene.RunFrame(1 / 60.f);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    scene.RunFrame(1 / 60.f);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Update", "a:LateUpdate"}));
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Pause", "a:Resume"}));
    o.GetComponent<Probe>()->SetEnabled(false);
    scene.RunFrame(1 / 60.f);
    scene.SendApplicationPause(true); // a disabled component hears nothing
    o.GetComponent<Probe>()->SetEnabled(true);
    // The frame and the pause sent while disabled left no entries. Both switches call their hook
    // at once, without waiting for a frame.
    EXPECT_EQ(TakeJournal(), (Journal{"a:OnDisable", "a:OnEnable"}));
}

TEST_F(SceneTest, InactiveOrDisabledComponentsWaitForTheirHooks) {
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    AddProbe(hidden, "h");
    Probe& off = AddProbe(hidden, "off");
    // It was never enabled in an active object, so switching it off calls no OnDisable.
    off.SetEnabled(false);
    scene.RunFrame(0.1f);
    EXPECT_TRUE(TakeJournal().empty());
    // Awake follows the object, not the component's own switch.
    hidden.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Journal{"h:Awake", "h:OnEnable", "off:Awake"}));
    scene.RunFrame(0.1f);
    EXPECT_EQ(TakeJournal(), (Journal{"h:Start", "h:Update", "h:LateUpdate"}));
    off.SetEnabled(true);
    scene.RunFrame(0.1f);
    // OnEnable comes from SetEnabled itself. Within the frame, pending Starts run before any
    // Update, and all Updates before any LateUpdate, which is why off:Start precedes h:Update.
    EXPECT_EQ(TakeJournal(), (Journal{"off:OnEnable", "off:Start", "h:Update", "off:Update", "h:LateUpdate", "off:LateUpdate"}));
}

TEST_F(SceneTest, ComponentAddedDuringAFrameStartsBeforeItsFirstUpdate) {
    GameObject& o = scene.CreateObject("o");
    Probe& a = AddProbe(o, "a");
    TakeJournal();
    a.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        AddProbe(self.gameObject(), "b");
    };
    scene.RunFrame(0.1f);
    // b wakes inside a's Update, but gets neither Update nor LateUpdate in the frame that created
    // it, even though the LateUpdate pass had not yet begun.
    EXPECT_EQ(TakeJournal(), (Journal{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
    scene.RunFrame(0.1f);
    EXPECT_EQ(TakeJournal(), (Journal{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(SceneTest, ComponentIsDisabledWithItsObjectAndKeepsItsOwnSwitch) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    Probe& p = AddProbe(child, "c");
    scene.RunFrame(0.1f);
    TakeJournal();

    // Only the effective state of the child changes: its own active flag and the component's
    // enabled flag stay true, and that is what lets both come back later without being set again.
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(p.enabled());
    EXPECT_FALSE(p.isActiveAndEnabled());
    scene.RunFrame(0.1f);
    EXPECT_EQ(TakeJournal(), (Journal{"c:OnDisable"}));

    // Moving it out from under the inactive parent brings it back; no second Awake or Start.
    child.SetParent(nullptr);
    scene.RunFrame(0.1f);
    EXPECT_EQ(TakeJournal(), (Journal{"c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    Probe& pp = AddProbe(parent, "p");
    AddProbe(child, "c");
    // These references turn false once their object is destroyed, so they can be tested afterwards
    // where a plain C++ reference could not be used.
    ObjectRef<GameObject> childRef(child);
    ObjectRef<Probe> parentProbe(pp);
    scene.RunFrame(0.1f);
    TakeJournal();

    // Destroy only marks the parent here. Both probes still finish this frame's Update and
    // LateUpdate.
    pp.onUpdate = [&](Probe& self) { Component::Destroy(self.gameObject()); };
    scene.RunFrame(0.1f);
    // Still updated through the frame; disabled, then destroyed, children first.
    EXPECT_EQ(TakeJournal(), (Journal{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable",
                                      "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentProbe);
    EXPECT_EQ(scene.rootCount(), 0u);
    scene.RunFrame(0.1f);
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(SceneTest, DestroyImmediateActsAtOnceUnlessTheObjectIsRunningAHook) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b", &a);
    AddProbe(b, "b");
    scene.RunFrame(0.1f);
    TakeJournal();
    // No hook is running, so the whole hierarchy is gone when this call returns. The probe sits on
    // the child, which shows that children go too.
    Component::DestroyImmediate(a);
    EXPECT_EQ(TakeJournal(), (Journal{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(scene.Find("a"), nullptr);

    // A child destroying its parent from its own Update: the parent goes at frame end.
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    Probe& cp = AddProbe(child, "c");
    scene.RunFrame(0.1f);
    TakeJournal();
    // The running hook belongs to a child of the object being destroyed, so removing the parent
    // now would delete the component whose Update is still on the stack. It is put off, and c
    // still gets its LateUpdate.
    cp.onUpdate = [&](Probe&) { Component::DestroyImmediate(parent); };
    scene.RunFrame(0.1f);
    EXPECT_EQ(TakeJournal(), (Journal{"c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0u);
}

// A child cannot escape its parent's destruction by moving away in OnDisable.
TEST_F(SceneTest, ChildrenCannotLeaveAHierarchyBeingDestroyed) {
    // Tries to move its object to another parent while the old parent is being torn down.
    struct Escaper : Component {
        GameObject* to = nullptr;
        void OnDisable() override { gameObject().SetParent(to); }
    };
    GameObject& shelter = scene.CreateObject("shelter");
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Escaper>().to = &shelter;
    AddProbe(child, "c");
    ObjectRef<GameObject> childRef(child);
    // Has to exist before the destruction, since the refused SetParent logs its error during it.
    LogCapture log;
    Component::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(shelter.childCount(), 0u);
    // The journal was not taken after setup, so the list begins with Awake and OnEnable. The move
    // was refused: the child is destroyed with its parent and shelter gains nothing.
    EXPECT_EQ(TakeJournal(), (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnDestroy"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "being destroyed"));
}

TEST_F(SceneTest, DestroyingOneComponentLeavesTheObject) {
    GameObject& o = scene.CreateObject("o");
    Probe& a = AddProbe(o, "a");
    AddProbe(o, "b");
    // Asked for before the frame begins, so a gets no Update at all, unlike a Destroy called from
    // within Update, where the frame is finished first.
    Component::Destroy(a);
    scene.RunFrame(0.1f);
    Journal j = TakeJournal();
    // Entries are counted because b's hooks are mixed in with a's.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:Update"), 0);
    EXPECT_EQ(o.GetComponents<Probe>().size(), 1u);
    {
        LogCapture log;
        // An object's transform is refused by Destroy, with an error in the log.
        Component::Destroy(o.transform());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be destroyed"));
    }
}

TEST_F(SceneTest, TeardownDisablesEverythingBeforeDestroyingAnything) {
    {
        // The closing brace destroys this scene, and that teardown is what is tested; the journal
        // must be read after it. Disabling runs over both objects first, so an OnDisable can still
        // reach other objects that are not yet destroyed.
        Scene local;
        GameObject& a = local.CreateObject("a");
        GameObject& b = local.CreateObject("b");
        a.AddComponent<Probe>(journal, "a");
        b.AddComponent<Probe>(journal, "b");
        TakeJournal();
    }
    EXPECT_EQ(TakeJournal(), (Journal{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
}

TEST_F(SceneTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    GameObject& o = scene.CreateObject("o");
    AddProbe(o, "a").onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    AddProbe(o, "b");
    scene.RunFrame(0.1f);
    // The callback also threw in the frame before, outside this capture. Finding the error again
    // shows that a component whose hook failed is still updated on later frames.
    LogCapture log;
    scene.RunFrame(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    // b comes after a, so its last hook proves that both passes went on past the failure.
    EXPECT_EQ(journal.back(), "b:LateUpdate");
}

TEST_F(SceneTest, ParentingKeepsWorldOrLocalPlacementAndSiblingOrder) {
    GameObject& holder = scene.CreateObject("holder");
    holder.transform().SetLocalPosition({10, 0});
    holder.transform().SetLocalScale({2, 2});
    GameObject& item = scene.CreateObject("item", &holder);
    item.transform().SetLocalPosition({1, 1});
    // Parent position plus parent scale times local position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(item.transform().Position(), (Vector2{12, 2}));

    // With true the world placement is kept, so the local values take over the parent's share:
    // position (12, 2) and scale (2, 2).
    item.SetParent(nullptr, true);
    EXPECT_EQ(item.transform().LocalPosition(), (Vector2{12, 2}));
    EXPECT_EQ(item.transform().LocalScale(), (Vector2{2, 2}));
    // With false the local values are kept and the world position moves: 10 + 2 * 12 = 34 and 0 +
    // 2 * 2 = 4.
    item.SetParent(&holder, false);
    EXPECT_EQ(item.transform().LocalPosition(), (Vector2{12, 2}));
    EXPECT_EQ(item.transform().Position(), (Vector2{34, 4}));

    GameObject& second = scene.CreateObject("second", &holder);
    GameObject& third = scene.CreateObject("third", &holder);
    // The order was item, second, third and becomes third, item, second, so second is at index 2.
    third.SetAsFirstSibling();
    EXPECT_EQ(holder.GetChild(0).name(), "third");
    EXPECT_EQ(second.GetSiblingIndex(), 2u);
    // An index past the end means the last place.
    second.SetSiblingIndex(99);
    EXPECT_EQ(holder.GetChild(2).name(), "second");

    scene.CreateObject("leaf", &second);
    EXPECT_EQ(scene.Find("holder/second/leaf")->Path(), "holder/second/leaf");
    EXPECT_EQ(scene.Find("holder/missing"), nullptr);

    LogCapture log;
    // Would make holder its own ancestor. The call is refused with an error and holder stays a
    // root.
    holder.SetParent(scene.Find("holder/second/leaf"));
    EXPECT_EQ(holder.parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

// A transform with placement rules of its own, as UI objects have.
class BoxTransform : public Transform {
public:
    float width = 0;
};

TEST_F(SceneTest, SpecialisedTransformReplacesThePlainOne) {
    GameObject& o = scene.CreateObject("o");
    o.transform().SetLocalPosition({3, 4});
    // Takes over the position and the place of the old transform, leaving one component on the
    // object. A reference obtained from o.transform() earlier must be fetched again.
    BoxTransform& box = o.AddComponent<BoxTransform>();
    EXPECT_EQ(&o.transform(), &box);
    EXPECT_EQ(box.LocalPosition(), (Vector2{3, 4}));
    EXPECT_EQ(o.GetComponent<Transform>(), &box);
    EXPECT_EQ(o.Components().size(), 1u);
    GameObject& ui = scene.CreateObject<BoxTransform>("ui", &o);
    EXPECT_NE(ui.GetComponent<BoxTransform>(), nullptr);
    // The search includes the object itself: one on o and one on ui.
    EXPECT_EQ(o.GetComponentsInChildren<BoxTransform>().size(), 2u);
}

} // namespace
