// The protocol's commands over a scene with widgets: taps go through the real
// pointer, refusals say why, and the tree reads what is on screen.
#include "app/automation/CommandLine.h"
#include "app/automation/Session.h"
#include "../../support/TempDir.h"
#include "../../support/StaticEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/assets/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using namespace Verdalune;
using namespace Verdalune::Engine;
using App::Automation::Session;
using nlohmann::json;

// Takes drags and keeps how far the last one went from its press (world units),
// and the wheel notches turned over it.
class DragProbe : public Component, public PointerTarget {
public:
    bool TakesDrags() const override { return true; }
    // The result is in world units with y up, so a drag up the screen gives a positive y.
    void OnEndDrag(const PointerData& d) override { moved = d.position - d.pressPosition; }
    // Adds up over calls, so a test expecting an exact value has to account for every earlier
    // wheel command.
    void OnScroll(float notches) override { turned += notches; }
    Vector2 moved{};
    float turned = 0;
};

// A started session with one widget for each way a tap can land or be refused. The click handlers
// and the probe pointer refer to this object's members and scene, so it is built in place and
// never copied.
struct SessionScene {
    // Declared first and so destroyed last, after the session that keeps its data here.
    TempDir dir;
    std::unique_ptr<Session> session;
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    Bitmap leaf{8, 8, {40, 160, 60, 255}};
    int played = 0, hidden = 0, disabled = 0;
    DragProbe* probe = nullptr;
    // The last member, so the subscriptions go first, while the session with its buttons still
    // exists.
    std::vector<Subscription> clicks;

    SessionScene() {
        App::Automation::SessionOptions options;
        options.dataDirectory = dir.path();
        options.clockTicks = 639087408000000000LL;
        session = std::make_unique<Session>(options);
        // Start returns a message on failure; throwing it makes the test fail with that reason
        // instead of running on without a scene.
        if (auto error = session->Start()) throw std::runtime_error(*error);
        scene = session->App().ActiveScene();
        canvas = &scene->CreateObject<RectTransform>("Ui");
        canvas->AddComponent<Canvas>();
        Button& play = MakeButton("Play", *canvas, {300, 1500}, {200, 100}, played);
        GameObject& label = Box("Label", play.gameObject(), {300, 1500}, {180, 80});
        label.AddComponent<Text>().SetText("Play <b>now</b>");
        MakeButton("Hidden", *canvas, {800, 1500}, {200, 100}, hidden);
        // A later sibling on the same centre, drawn over Hidden. It spans x 650 to 950 and y 1350
        // to 1650, and Hidden only 700 to 900 and 1450 to 1550, so no part of the button stays
        // free.
        Box("Cover", *canvas, {800, 1500}, {300, 300}).AddComponent<Image>();
        GameObject& faded = Box("Faded", *canvas, {300, 1000}, {200, 100});
        // The group's alpha hides the image although the image itself is opaque and inside the
        // canvas.
        faded.AddComponent<CanvasGroup>().SetAlpha(0);
        faded.AddComponent<Image>();
        GameObject& clip = Box("Clip", *canvas, {800, 1000}, {200, 200});
        clip.AddComponent<RectMask2D>();
        // The mask spans y 900 to 1100 and this box 650 to 750, so all of it is clipped away.
        Box("Outside", clip, {800, 700}, {100, 100}).AddComponent<Image>();
        // Spans x -550 to -450, wholly left of the canvas, whose left edge is at 0.
        Box("Off", *canvas, {-500, 500}, {100, 100}).AddComponent<Image>();
        MakeButton("Disabled", *canvas, {300, 600}, {200, 100}, disabled).SetInteractable(false);
        GameObject& icon = Box("Icon", *canvas, {800, 300}, {100, 50});
        icon.AddComponent<Image>().SetSprite(&leaf, "Sprites/Atlas", "Leaf");
        GameObject& drag = Box("Drag", *canvas, {540, 250}, {300, 200});
        drag.AddComponent<Image>();
        probe = &drag.AddComponent<DragProbe>();
        GameObject& gone = Box("Gone", *canvas, {540, 960}, {10, 10});
        gone.SetActive(false);
    }

    // The centre is given in world coordinates even for a nested box, which is why Label repeats
    // the position of its parent Play. The cast holds because the object is created with a
    // RectTransform.
    GameObject& Box(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
        GameObject& o = scene->CreateObject<RectTransform>(name, &parent);
        auto& rt = static_cast<RectTransform&>(o.transform());
        rt.SetSizeDelta(size);
        rt.SetPosition(centre);
        return o;
    }
    // The handler keeps a reference to count, so the counter has to live as long as the
    // subscription; the callers pass members of this struct.
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size, int& count) {
        GameObject& o = Box(name, parent, centre, size);
        Image& image = o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.SetTargetGraphic(&image);
        clicks.push_back(b.onClick.Subscribe([&count] { ++count; }));
        return b;
    }

    // Gives a null value when the session has no answer to the line. An answer that is not valid
    // JSON throws and fails the test.
    json Send(const std::string& line) {
        auto answer = session->Handle(line);
        if (!answer) return json();
        return json::parse(answer->line);
    }
};

TEST(AutomationSession, ATapPressesAndReleasesThroughThePointerAtTheVisibleCentre) {
    SessionScene s;
    const double before = s.session->FrameTime();
    const json answer = s.Send("tap Play");
    // The whole object is compared, so an extra field in the answer would fail as well.
    EXPECT_EQ(answer, json({{"ok", true}, {"hit", "Ui/Play"}, {"interactable", true}}));
    EXPECT_EQ(s.played, 1);
    EXPECT_DOUBLE_EQ(s.session->FrameTime() - before, 2.0 / 60) << "press, one frame, release, one frame";
    // The label has no graphic that takes taps: the press goes to the button it is on.
    EXPECT_EQ(s.Send("tap Play/Label")["hit"], "Ui/Play");
    EXPECT_EQ(s.played, 2);

    // Tapping a disabled button is not an error: the press is delivered and the answer says that
    // the button does not react, so the click count stays at 0.
    const json grey = s.Send("tap Disabled");
    EXPECT_EQ(grey["ok"], true);
    EXPECT_EQ(grey["interactable"], false);
    EXPECT_EQ(s.disabled, 0);
}

TEST(AutomationSession, ATapThatCannotLandIsRefusedWithTheReasonAndRunsNoFrame) {
    SessionScene s;
    // The reason is a fragment to be found in the error, not the full text.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"tap Hidden", "covered by 'Ui/Cover'"},
        {"tap Faded", "fully transparent"},
        {"tap Clip/Outside", "no visible part"},
        {"tap Off", "no visible part"},
        {"tap Gone", "no active object matches"},
        {"tap CompositionRoot", "not an interface object"},
        {"drag Hidden 0 100", "covered by 'Ui/Cover'"},
        {"wheel Hidden 1", "covered by 'Ui/Cover'"},
        {"wheel Drag", "usage: wheel PATH NOTCHES"},
        {"wheel Drag many", "NOTCHES"},
        {"wheel Drag 1001", "NOTCHES"},
        {"wheel Gone 1", "no active object matches"},
    };
    const double before = s.session->FrameTime();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const json answer = s.Send(c.line);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << answer["error"];
    }
    // Exact equality is meant: a refused command must not advance the time by even one frame.
    EXPECT_EQ(s.session->FrameTime(), before);
    EXPECT_EQ(s.hidden, 0);
    // What covers it is the one to tap: a plain panel, so nothing takes it.
    EXPECT_EQ(s.Send("tap Cover")["hit"], "Ui/Cover");
    EXPECT_EQ(s.Send("tap Cover")["interactable"], false);
}

TEST(AutomationSession, TapatAndDragSpeakCanvasUnitsFromTheTopLeft) {
    SessionScene s;
    // The Play button's centre is (300, 1500) with y up: 420 from the top.
    EXPECT_EQ(s.Send("tapat 300 420")["hit"], "Ui/Play");
    EXPECT_EQ(s.played, 1);
    // 60 from the top is y 1860 in the world, above all the widgets. A tap at a bare point still
    // succeeds, with a null hit, whereas a tap on a path that cannot land is refused.
    EXPECT_EQ(s.Send("tapat 540 60")["hit"], nullptr) << "nothing there takes a press";
    // Command offsets have y pointing down, so -60 moves the pointer up.
    const json drag = s.Send("drag Drag 120 -60");
    EXPECT_EQ(drag["ok"], true);
    EXPECT_NEAR(s.probe->moved.x, 120, 1e-3);
    EXPECT_NEAR(s.probe->moved.y, 60, 1e-3) << "up the screen is up the world";

    const double before = s.session->FrameTime();
    EXPECT_EQ(s.Send("wheel Drag -2.5"), json({{"ok", true}}));
    // -2.5 has an exact float value, so no tolerance is needed.
    EXPECT_EQ(s.probe->turned, -2.5f);
    EXPECT_DOUBLE_EQ(s.session->FrameTime() - before, 1.0 / 60) << "one frame";
}

TEST(AutomationSession, TheTreeSaysWhereThingsAreWhatTheyShowAndWhatTakesTaps) {
    SessionScene s;
    const json play = s.Send("ui Play")["tree"];
    EXPECT_EQ(play["path"], "Ui/Play");
    // Left, top, width and height, measured from the top left of a canvas 1920 high: 300 - 100 =
    // 200, and 1920 - (1500 + 50) = 370.
    EXPECT_EQ(play["rect"], json::array({200, 370, 200, 100}));
    EXPECT_EQ(play["visible"], true);
    EXPECT_EQ(play["interactable"], true);
    ASSERT_EQ(play["children"].size(), 1u);
    // The text is what the player reads, without markup; the source string with its tags is under
    // "rich".
    EXPECT_EQ(play["children"][0]["text"], "Play now");
    EXPECT_EQ(play["children"][0]["rich"], "Play <b>now</b>");
    // The label takes no taps itself, although a tap on it lands on the button around it.
    EXPECT_EQ(play["children"][0]["interactable"], false);

    EXPECT_EQ(s.Send("ui Ui/Icon")["tree"]["sprite"], "Sprites/Atlas:Leaf");
    EXPECT_EQ(s.Send("ui Off")["tree"]["visible"], false);
    EXPECT_EQ(s.Send("ui Clip/Outside")["tree"]["visible"], false);
    const json faded = s.Send("ui Faded")["tree"];
    EXPECT_EQ(faded["visible"], false);
    EXPECT_EQ(faded["alpha"], 0);
    EXPECT_EQ(s.Send("ui Disabled")["tree"]["interactable"], false);

    // Without a path the answer starts at the scene itself, with its root objects as children.
    const json everything = s.Send("ui")["tree"];
    EXPECT_EQ(everything["name"], "GameScene");
    // Without this the loop could pass by never meeting the canvas whose children it inspects.
    bool sawUi = false;
    for (const json& root : everything["children"]) {
        sawUi = sawUi || root["name"] == "Ui";
        if (root["name"] != "Ui") continue;
        for (const json& child : root["children"]) EXPECT_NE(child["name"], "Gone") << "inactive objects are left out";
    }
    EXPECT_TRUE(sawUi);

    // A path need not start at the root, and a star stands for one level. A search without matches
    // gives an empty list, not an error.
    EXPECT_EQ(s.Send("find Label")["paths"], json::array({"Ui/Play/Label"}));
    EXPECT_EQ(s.Send("find Ui/*/Label")["paths"], json::array({"Ui/Play/Label"}));
    EXPECT_EQ(s.Send("find Play/Label/Nothing")["paths"], json::array());
    EXPECT_EQ(s.Send("text Play")["text"], "Play now") << "a button's text is its label's";
}

TEST(AutomationSession, TheScreensAddTheirOwnStateFields) {
    SessionScene s;
    EXPECT_EQ(s.Send("state")["state"]["panel"], "Forest") << "the main screen's own field";
    EXPECT_EQ(s.Send("state")["state"]["buyCount"], "x1");
    int reads = 0;
    // A provider may return an empty value; the field then reads as null and does not fall back to
    // the earlier provider.
    s.session->State().Provide("panel", [] { return App::Automation::Json(); });
    EXPECT_EQ(s.Send("state")["state"]["panel"], nullptr);
    s.session->State().Provide("panel", [&reads] {
        ++reads;
        return App::Automation::Json("Summary");
    });
    s.session->State().Provide("popups", [] {
        App::Automation::Json open = App::Automation::Json::MakeArray();
        open.Push("Verdalune.UI.Settings.SettingsView");
        return open;
    });
    const json state = s.Send("state")["state"];
    EXPECT_EQ(state["panel"], "Summary") << "a later provider takes the field over";
    EXPECT_EQ(state["popups"], json::array({"Verdalune.UI.Settings.SettingsView"}));
    // The count would be higher if registering the provider also called it, or if one state
    // command read it twice.
    EXPECT_EQ(reads, 1) << "read when asked";
}

TEST(AutomationSession, HelpListsEveryCommandsUsageAndAWrongCountIsAnsweredWithIt) {
    SessionScene s;
    const json help = s.Send("help");
    EXPECT_EQ(help["ok"], true);
    const json& usages = help["commands"];
    ASSERT_TRUE(usages.is_array());
    std::vector<std::string> names;
    for (const json& usage : usages) {
        // A usage line begins with the command's name, so "wheel PATH NOTCHES" gives "wheel". With
        // no space in the line, find returns npos and the whole line is the name.
        const std::string line = usage;
        names.push_back(line.substr(0, line.find(' ')));
    }
    for (const char* name : {"frames", "tap", "state", "away", "clock", "screenshot", "debug", "help", "quit"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    const double before = s.session->FrameTime();
    // The index ties each name to the usage line it was cut from, which has to come back word for
    // word in the error.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "debug") continue; // any number of arguments: the option says what it takes
        SCOPED_TRACE(names[i]);
        // Six arguments are too many for each command tried here. That includes quit, which must
        // be refused without closing the session.
        const json answer = s.Send(names[i] + " a b c d e f");
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["error"], "usage: " + usages[i].get<std::string>());
    }
    EXPECT_EQ(s.session->FrameTime(), before);
    EXPECT_FALSE(s.session->Closed());
    // A known name at the start is not enough; the whole word has to match.
    EXPECT_EQ(s.Send("helpme")["error"], "unknown command 'helpme'");
}

TEST(AutomationSession, NothingIsLeftSubscribedOnceTheSessionIsGone) {
    { SessionScene s; }
    // Has to come after the block above, whose end destroys the session and its subscriptions.
    Testing::ExpectNoStaticListeners();
}

TEST(AutomationCommandLine, WordsSplitOnSpacesAndQuotesHoldThem) {
    using App::Automation::SplitCommandLine;
    // A quote may open only at the start of a word and must close at its end, so a"b" and "a"b
    // both fail. Inside quotes a backslash escapes a quote or another backslash, and "" is a real,
    // empty word.
    const struct {
        const char* line;
        std::vector<std::string> words;
        bool fails;
    } cases[] = {
        {"tap  A/B ", {"tap", "A/B"}, false},
        {"tap \"Two words\"", {"tap", "Two words"}, false},
        {"say \"a \\\"q\\\" \\\\ b\"", {"say", "a \"q\" \\ b"}, false},
        {"say \"\"", {"say", ""}, false},
        {"say \"open", {}, true},
        {"say a\"b\"", {}, true},
        {"say \"a\"b", {}, true},
        {"\ttab\tsplit", {"tab", "split"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto split = SplitCommandLine(c.line);
        EXPECT_EQ(!split.error.empty(), c.fails);
        // On failure only the error is checked; what the word list then holds is left open.
        if (!c.fails) {
            EXPECT_EQ(split.words, c.words);
        }
    }
}

} // namespace
