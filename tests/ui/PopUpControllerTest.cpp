/*
 * Drives the pop-up controller through a booted game: windows are asked for by type, tapped on a
 * test screen and closed, and the object tree is checked along the way. The fixture puts a small
 * window class of its own behind the Settings type, so the checks do not rest on the real settings
 * window. Control runs from ShowWindow through the window's Show to its closing, which comes from
 * its button or from CloseTopWindow. The list of open windows changes at once on closing, while
 * the child objects are counted only after another frame.
 */
#include "ui/PopUpController.h"

#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "templates/Kit.h"
#include "ui/BasePopUp.h"

#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
using UI::BasePopUp;
using UI::PopUpController;
using UI::PopUpWindows;
namespace Kit = Templates::Kit;

namespace {

// A window of the tests, made by a factory of its own: the kit's pop-up shell with a close button.
class NoteWindow : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "NoteWindow";
    class Factory : public Engine::PlaceholderFactory<NoteWindow> {};

    // Counts the calls of Show, so a test can tell that one request shows its window exactly once.
    int shows = 0;
    // The click handler captures this, so the window itself holds the subscription.
    Engine::Subscription closing;

    void WhenCreated() {
        Kit::PopUpShell shell = Kit::PopUp(gameObject(), "Note", {760, 520});
        closing = shell.closeButton->onClick.Subscribe([this] { Close(); });
    }
    void Show() override {
        ++shows;
        BasePopUp::Show();
    }
};

struct PopUps {
    // The pointers below lead into this game and are good only as long as it lives.
    Testing::TestGame game;
    PopUpController* controller = nullptr;
    NoteWindow::Factory* notes = nullptr;

    PopUps() {
        game.Boot();
        Engine::Container& container = *game.app.GameContainer();
        container.BindFactory<NoteWindow::Factory>().FromNewObject();
        notes = container.Resolve<NoteWindow::Factory>();
        controller = &game.Get<PopUpController>();
        // From here a request for Settings builds a NoteWindow, which the static_cast in the first
        // test relies on.
        controller->AddWindow(PopUpWindows::Settings, *notes);
    }
};

} // namespace

TEST(PopUpController, EveryRequestBuildsANewWindowAboveEverythingElse) {
    PopUps p;
    Testing::Screen screen(p.game);
    PopUpController& controller = *p.controller;
    Engine::GameObject& root = *screen.Find("Canvas/Root");
    EXPECT_EQ(controller.gameObject().parent(), &root);
    Kit::Box(root, "LaterSibling", Kit::Place::Fill()); // built after the controller: drawn above it for now

    BasePopUp* first = controller.ShowWindow(PopUpWindows::Settings, std::string("first"));
    BasePopUp* second = controller.ShowWindow(PopUpWindows::Settings, std::string("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(controller.OpenWindows(), (std::vector<BasePopUp*>{first, second}));
    // The last index means that the controller has moved past LaterSibling, which was added after
    // it.
    EXPECT_EQ(controller.gameObject().GetSiblingIndex(), root.childCount() - 1);
    for (auto [window, argument] : {std::pair{first, "first"}, std::pair{second, "second"}}) {
        EXPECT_EQ(window->gameObject().parent(), &controller.gameObject());
        EXPECT_TRUE(window->gameObject().activeInHierarchy());
        EXPECT_EQ(static_cast<NoteWindow*>(window)->shows, 1);
        // With a pointer, any_cast gives null for a wrong type instead of throwing, so the type is
        // settled here before the next line reads the value.
        ASSERT_NE(std::any_cast<std::string>(&window->popUpArguments), nullptr);
        EXPECT_EQ(std::any_cast<std::string>(window->popUpArguments), argument);
        // Placed keeping its own placement: it stretches over the controller, the whole screen.
        EXPECT_EQ(Kit::Rect(window->gameObject()).WorldRect(), (Engine::Rect{0, 0, 1080, 1920}));
    }

    // Closing: the top one through its own button, then the last one as the Escape key does.
    screen.Tap(*second->gameObject().Find("Card/CloseButton"));
    // The list runs from oldest to newest, so closing the second window leaves only the first.
    EXPECT_EQ(controller.OpenWindows(), std::vector<BasePopUp*>{first});
    EXPECT_TRUE(controller.CloseTopWindow());
    EXPECT_TRUE(controller.OpenWindows().empty());
    screen.Frame();
    EXPECT_EQ(controller.gameObject().childCount(), 0u);
    // With nothing open, the call answers false and does no more.
    EXPECT_FALSE(controller.CloseTopWindow());
}

TEST(PopUpController, ATypeWithoutAWindowClassOpensNothingAndSaysSo) {
    PopUps p;
    Engine::LogCapture log;
    EXPECT_FALSE(p.controller->HasWindow(PopUpWindows::Wisp_Reward));
    EXPECT_EQ(p.controller->ShowWindow(PopUpWindows::Wisp_Reward), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No pop-up window answers Wisp_Reward"));
    EXPECT_EQ(p.controller->gameObject().childCount(), 0u);
}

TEST(PopUpController, TheBackdropTakesEveryTapMeantForWhatIsBehindIt) {
    PopUps p;
    Testing::Screen screen(p.game);
    Engine::GameObject& root = *screen.Find("Canvas/Root");
    Kit::LabeledButton behind =
        Kit::LeafButton(root, "Behind", Kit::Place::TopLeft(60, 1600, 300, 110), "Behind");
    int clicks = 0;
    Engine::Subscription counting = behind.button.onClick.Subscribe([&clicks] { ++clicks; });
    // The point is worked out once, so all three taps land on the same place, whatever lies above
    // it.
    const Engine::Vector2 spot = Kit::Rect(behind.button.gameObject()).WorldRect().center();
    screen.TapAt(spot);
    EXPECT_EQ(clicks, 1);

    p.controller->ShowWindow(PopUpWindows::Settings);
    screen.TapAt(spot);
    // Still 1: the tap went to the open window and not to the button behind it.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(behind.button.gameObject()));
    p.controller->CloseTopWindow();
    screen.Frame();
    screen.TapAt(spot);
    EXPECT_EQ(clicks, 2);
}

TEST(PopUpController, NoListenerIsLeftWhenTheSceneGoes) {
    {
        // The block destroys the whole fixture before the listeners are checked, and the game
        // quits with a window still open.
        PopUps p;
        p.controller->ShowWindow(PopUpWindows::Settings);
        p.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}
