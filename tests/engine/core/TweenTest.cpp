/*
 * Steps a scene by fixed amounts of time and checks the values that tweens and sequences write,
 * along with how often their callbacks run. The tweens belong to the scene and advance inside
 * RunFrame; the handles kept by the tests only query, complete or kill them. Each tween is tied to
 * a target component or transform and reads and writes through it. Most use linear easing, so an
 * expected value is simply the elapsed share of the way from start to end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Verdalune::Engine;

namespace {

class Holder : public Component {
public:
    float x = 0.0f;
    float y = 0.0f;
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    // The two functions capture this, so they must not run after the holder is gone. Passing *this
    // as the target is what ends the tween with the holder.
    Tween X(float end, float seconds) {
        return Tweens::Float(*this, [this] { return x; }, [this](float v) { x = v; }, end, seconds).SetEase(Ease::Linear);
    }
    Tween Y(float end, float seconds) {
        return Tweens::Float(*this, [this] { return y; }, [this](float v) { y = v; }, end, seconds).SetEase(Ease::Linear);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // A quarter second is exact in binary, so four frames add up to exactly one second with no
    // rounding drift.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
    Scene scene;
    // Initialised in declaration order: the object needs the scene, and h needs the object.
    GameObject& object = scene.CreateObject("holder");
    Holder& h = object.AddComponent<Holder>();
};

TEST_F(TweenTest, TweenReadsItsStartWhenItFirstMovesAndCompletesOnce) {
    int completed = 0;
    Tween t = h.X(20.0f, 1.0f).OnComplete([&] { ++completed; });
    h.x = 10.0f; // changed after making the tween, before it moves
    Frames(2);
    // Half of the way from 10 to 20. A start read when the tween was made would have been 0 and
    // given 10 here.
    EXPECT_FLOAT_EQ(h.x, 15.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(h.x, 20.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

// A zero duration (an instant set, a call after no delay) still ends and is removed.
TEST_F(TweenTest, TweenOfNoLengthCompletes) {
    int completed = 0, called = 0;
    Tween set = h.X(5.0f, 0.0f).OnComplete([&] { ++completed; });
    Tween call = Tweens::DelayedCall(h, 0.0f, [&] { ++called; }).OnComplete([&] { ++completed; });
    // More frames than needed, so a callback that ran once per frame would be caught by the
    // counts.
    Frames(3);
    EXPECT_EQ(h.x, 5.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(set.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST_F(TweenTest, PlacementAndColourHelpers) {
    Tween scale = Tweens::Scale(h.transform(), 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMove(h.transform(), {8, -4}, 1.0f).SetEase(Ease::Linear);
    GameObject& hint = scene.CreateObject("hint");
    hint.transform().SetPosition({100, 7});
    Tweens::MoveX(hint.transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(h, [this] { return h.color; }, [this](Color c) { h.color = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Half a second of one: scale 1 to 3 gives 2, the move gives half of (8, -4), x goes from 100
    // to 50 with y untouched, and alpha goes from 1 to 0.5 with the other channels kept.
    Frames(2);
    EXPECT_EQ(h.transform().LocalScale(), (Vector2{2, 2}));
    EXPECT_EQ(h.transform().LocalPosition(), (Vector2{4, -2}));
    EXPECT_EQ(hint.transform().Position(), (Vector2{50, 7}));
    EXPECT_EQ(h.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    // Jumps to the end value at once, without waiting for a frame.
    scale.Complete();
    EXPECT_EQ(h.transform().LocalScale(), (Vector2{3, 3}));
}

TEST_F(TweenTest, SequenceTimingWithInsertIntervalCallbackAndLoops) {
    std::vector<std::string> events;
    Sequence s = Tweens::NewSequence(h);
    s.Append(h.X(1.0f, 1.0f))
        .Insert(0.25f, h.Y(1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("cb@" + std::to_string(h.x)); })
        .SetLoops(2)
        .OnComplete([&] { events.push_back("done"); });
    // One pass is 1 s of x plus the 0.5 s interval; the inserted part lies within it and adds
    // nothing. Two passes make 3 s.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Frames(2); // 0.5 s
    EXPECT_FLOAT_EQ(h.x, 0.5f);
    // The y part began at 0.25 s and lasts 0.5 s, so at 0.5 s it is half done.
    EXPECT_FLOAT_EQ(h.y, 0.5f);
    Frames(4); // 1.5 s: end of the first pass
    EXPECT_EQ(events, (std::vector<std::string>{"cb@1.000000"}));
    Frames(1); // 0.25 s into the second pass: parts start again from where they began
    EXPECT_FLOAT_EQ(h.x, 0.25f);
    EXPECT_FLOAT_EQ(h.y, 0.0f);
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"cb@1.000000", "cb@1.000000", "done"}));
    EXPECT_FALSE(s.IsActive());
}

// There and back on one value, looping: on each pass the way back waits its turn
// instead of holding the value at its own start.
TEST_F(TweenTest, LoopedSequenceMovingOneValueTwiceRunsBothPartsOnEveryPass) {
    Sequence s = Tweens::NewSequence(h);
    // Each pass lasts 2 s, or 8 frames, so the 12 frames below cover one whole pass and the way
    // out of the next. A loop count of -1 never ends by itself, hence the Kill.
    s.Append(h.X(1.0f, 1.0f)).Append(h.X(0.0f, 1.0f)).SetLoops(-1);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        seen.push_back(h.x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    s.Kill();
}

TEST_F(TweenTest, BigFrameStopsAtEachCallbackInOrder) {
    std::vector<float> seen;
    Sequence s = Tweens::NewSequence(h);
    s.AppendCallback([&] { seen.push_back(h.x); })
        .Append(h.X(1.0f, 1.0f))
        .AppendCallback([&] { seen.push_back(h.x); })
        .Join(h.Y(2.0f, 0.5f))
        .Append(h.X(3.0f, 1.0f))
        .AppendCallback([&] { seen.push_back(h.x); });
    // One step longer than the whole sequence. Each callback still sees x as it stands at that
    // callback's own time (0, 1, 3), not the final value three times.
    scene.RunFrame(10.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f, 3.0f}));
    EXPECT_FLOAT_EQ(h.y, 2.0f); // joined at 1 s, finished by 1.5 s
}

TEST_F(TweenTest, EndlessYoyoRunsUntilKilled) {
    int turns = 0;
    // A step completes at either end of the swing, so turns are counted at 1 s and again at 2 s.
    Tween t = h.X(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++turns; });
    Frames(4); // a turn counts the moment it is reached
    EXPECT_EQ(turns, 1);
    Frames(2); // 1.5 s: half way back
    EXPECT_FLOAT_EQ(h.x, 0.5f);
    Frames(3); // 2.25 s: on the way out again
    EXPECT_FLOAT_EQ(h.x, 0.25f);
    EXPECT_EQ(turns, 2);
    t.Complete(); // has no end to go to
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    Frames(2);
    // A plain Kill leaves the value where it was.
    EXPECT_FLOAT_EQ(h.x, 0.25f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteRunsTheRestAtOnce) {
    int calls = 0;
    Sequence s = Tweens::NewSequence(h);
    s.Append(h.X(5.0f, 1.0f)).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
    Frames(1);
    // Finishes the remaining parts inside the call: x reaches 5, then the appended callback and
    // OnComplete run once each.
    s.Kill(true);
    EXPECT_FLOAT_EQ(h.x, 5.0f);
    EXPECT_EQ(calls, 2);
    // Killing an ended sequence again runs nothing.
    s.Kill(true);
    Frames(4);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    GameObject& other = scene.CreateObject("other");
    Holder& gone = other.AddComponent<Holder>();
    int completed = 0;
    Tween own = gone.X(1.0f, 1.0f).OnComplete([&] { ++completed; });
    // A sequence of the surviving holder with one part on the doomed one.
    int callback = 0;
    Sequence s = Tweens::NewSequence(h);
    s.Append(gone.Y(1.0f, 1.0f)).Join(h.X(1.0f, 1.0f)).AppendCallback([&] { ++callback; });
    Frames(1);
    // One frame has passed, so the tweens have already begun and hold functions that point into
    // the doomed component.
    Component::DestroyImmediate(other);
    EXPECT_FALSE(own.IsActive());
    Frames(4); // under the address sanitizer, any write to the dead holder fails here
    EXPECT_EQ(completed, 0);
    // The part on the dead holder is skipped while the sequence goes on: x still reaches 1 and the
    // callback runs. The doomed holder's own tween ends without OnComplete.
    EXPECT_EQ(callback, 1);
    EXPECT_FLOAT_EQ(h.x, 1.0f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsOnTheNext) {
    struct Starter : Component {
        Holder* h = nullptr;
        void Update(float) override {
            // Made inside Update, the tween gets no time from the current frame, so x is still 0
            // after it and 0.25 after the next. The flag keeps later frames from adding more.
            if (!made) h->X(1.0f, 1.0f);
            made = true;
        }
        bool made = false;
    };
    object.AddComponent<Starter>().h = &h;
    Frames(1);
    EXPECT_FLOAT_EQ(h.x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(h.x, 0.25f);
}

TEST(Ease, CurvesHitTheirKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The points can be worked out by hand, such as InOutCubic at 0.75: 1 - 4 * 0.25^3 = 0.9375.
    // The Back curves leave the range 0 to 1 on the way, so callers must not rely on it.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InSine, 0.5f, 0.29289f},  {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InBack, 0.5f, -0.08770f}, {Ease::OutBack, 0.5f, 1.08770f},
        {Ease::InOutBack, 0.25f, -0.09968f},
    };
    for (const Case& c : cases) {
        // The tolerance covers expected values rounded to five decimals; the ends are held to a
        // tighter check because a finished tween has to land on its target.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    }
}

} // namespace
