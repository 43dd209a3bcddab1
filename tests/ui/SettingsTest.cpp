#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "app/automation/SceneQuery.h"
#include "economy/GameHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/PersistData.h"
#include "ui/GeneratorPanel.h"
#include "ui/LocationsToggler.h"
#include "ui/PopUpController.h"
#include "ui/settings/SettingsView.h"
#include "ui/Preferences.h"
#include "ui/SettingsButton.h"
#include "ui/SoundsManager.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace Verdalune;
using Core::SoundsManager;
using Testing::TestGame;
using UI::Settings::SettingsView;

namespace {

// The music is in the list with the effects, because the switch has to silence all of them.
std::array<Engine::AudioSource*, 7> Sources(const SoundsManager& s) {
    return {s.smallClick,     s.bigClick,   s.cancelSounds, s.newStorySound,
            s.nextStorySound, s.resetSound, s.mainAudio};
}

// A player at the settings: the button in the top bar, the window it opens.
struct Player {
    TestGame& game;
    Testing::Screen screen;
    // Members are built in the order of their declaration, so game boots before screen is made on
    // it. Swapping the two fields would put the screen on a game that has not booted.
    explicit Player(TestGame& g) : game(Booted(g)), screen(g) {
        screen.Frame();
    }
    static TestGame& Booted(TestGame& game) {
        game.Boot();
        return game;
    }
    SettingsView& Open() {
        // Taken before the tap, so that the check below asks for exactly one window more.
        const std::size_t before = game.Get<UI::PopUpController>().OpenWindows().size();
        screen.Tap(*screen.Find("Canvas/Root/MainPanelController/SettingsButton/settingsButton"));
        const auto open = game.Get<UI::PopUpController>().OpenWindows();
        EXPECT_EQ(open.size(), before + 1);
        // The newest window is at the back. The cast gives null if it is of another class.
        auto* view = dynamic_cast<SettingsView*>(open.back());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void Close(SettingsView& view) {
        screen.Tap(view.exitButton->gameObject());
        screen.Frame();
    }
};

} // namespace

TEST(Settings, TheSwitchShowsTheSoundAndTurnsItAllOffForGoodMusicIncluded) {
    TestGame game;
    {
        Player player(game);
        SoundsManager& sounds = game.Get<SoundsManager>();
        const int clicks = sounds.bigClick->timesStarted();
        SettingsView& view = player.Open();
        EXPECT_EQ(view.gameObject().name(), "SettingsView");
        EXPECT_EQ(sounds.bigClick->timesStarted(), clicks + 1);
        EXPECT_TRUE(view.musicToggle->isOn()); // first start: on
        EXPECT_FALSE(game.app.Settings().HasKey("AudioEnabled"));

        player.screen.Tap(
            *player.screen.Find("Canvas/Root/PopUpController/SettingsView/Card/Content/Groups/Content/musicToggle"));
        EXPECT_FALSE(view.musicToggle->isOn());
        EXPECT_EQ(game.app.Settings().GetInt("AudioEnabled", -1), 0);
        for (Engine::AudioSource* source : Sources(sounds))
            EXPECT_FALSE(source->enabled()) << source->name();
        EXPECT_FALSE(sounds.mainAudio->isPlaying());

        player.Close(view);
        EXPECT_TRUE(game.Get<UI::PopUpController>().OpenWindows().empty());
        EXPECT_EQ(player.screen.Find("Canvas/Root/PopUpController/SettingsView"), nullptr);
        EXPECT_FALSE(sounds.cancelSounds->isPlaying()); // silent now
        EXPECT_FALSE(player.Open().musicToggle->isOn());
        game.app.Quit();
    }
    TestGame again(TestGame::Setup{.dataDirectory = game.dir.path()});
    Player player(again);
    SoundsManager& sounds = again.Get<SoundsManager>();
    for (Engine::AudioSource* source : Sources(sounds))
        EXPECT_FALSE(source->enabled()) << source->name();
    SettingsView& view = player.Open();
    EXPECT_FALSE(view.musicToggle->isOn());

    // Back on: the music plays again, and closing sounds its cancel.
    player.screen.Tap(view.musicToggle->gameObject());
    EXPECT_EQ(again.app.Settings().GetInt("AudioEnabled", -1), 1);
    EXPECT_TRUE(sounds.mainAudio->isPlaying());
    const int cancels = sounds.cancelSounds->timesStarted();
    player.Close(view);
    EXPECT_EQ(sounds.cancelSounds->timesStarted(), cancels + 1);
    again.app.Quit();
    Testing::ExpectNoStaticListeners();
}

TEST(Settings, EveryRequestOpensAWindowOfItsOwn) {
    TestGame game;
    Player player(game);
    SettingsView& first = player.Open();
    UI::PopUpController& popUps = game.Get<UI::PopUpController>();
    // Asked of the controller itself while the first window is still open, with the same type that
    // the button's window has.
    UI::BasePopUp* second = popUps.ShowWindow(UI::PopUpWindows::Settings);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &first);
    EXPECT_EQ(popUps.OpenWindows().size(), 2u);
    // The top one takes the taps: closing it leaves the first.
    player.screen.Frame();
    player.Close(*static_cast<SettingsView*>(second));
    EXPECT_EQ(popUps.OpenWindows(), std::vector<UI::BasePopUp*>{&first});
}

// The display preferences: what the store holds is read once at the start; a
// value this build does not know (a later build's, a hand edit) is the default.
TEST(Settings, ThePreferencesReadWhatTheStoreHoldsAndWhatNamesNoChoiceAsTheDefault) {
    const struct {
        int notation, textSize, confirm;
        Utils::NumberNotation readNotation;
        int readTextSize;
        bool readConfirm;
    } cases[] = {
        {0, 100, 0, Utils::NumberNotation::Words, 100, false},
        {1, 125, 1, Utils::NumberNotation::Scientific, 125, true},
        {2, 150, 1, Utils::NumberNotation::Engineering, 150, true},
        {3, 150, 0, Utils::NumberNotation::SpelledOut, 150, false},
        {4, 130, 2, Utils::NumberNotation::Words, 100, false},
        {-1, 0, -1, Utils::NumberNotation::Words, 100, false},
    };
    for (const auto& c : cases) {
        TestGame game;
        game.app.Settings().SetInt(UI::Preferences::NotationKey, c.notation);
        game.app.Settings().SetInt(UI::Preferences::TextSizeKey, c.textSize);
        game.app.Settings().SetInt(UI::Preferences::ConfirmSpendsKey, c.confirm);
        game.Boot();
        const UI::Preferences& preferences = game.Get<UI::Preferences>();
        EXPECT_EQ(preferences.Notation(), c.readNotation) << c.notation;
        EXPECT_EQ(preferences.TextSize(), c.readTextSize) << c.textSize;
        EXPECT_EQ(preferences.ConfirmSpends(), c.readConfirm) << c.confirm;
        // The text size is every label's: the scene lays them out at it.
        const float* scale = game.app.ActiveScene()->services().textScale;
        ASSERT_NE(scale, nullptr);
        EXPECT_FLOAT_EQ(*scale, static_cast<float>(c.readTextSize) / 100) << c.textSize;
    }
    // Kept from an earlier run: the loading screen is already at that size.
    {
        TempDir dir;
        Engine::SettingsStore(dir.path() / Engine::SettingsStore::FileName).SetInt(UI::Preferences::TextSizeKey, 125);
        TestGame kept(TestGame::Setup{.dataDirectory = dir.path()});
        kept.app.Boot();
        ASSERT_NE(kept.app.ActiveScene(), nullptr);
        EXPECT_EQ(kept.app.ActiveScene()->name(), App::Application::LoadingScene);
        EXPECT_FLOAT_EQ(*kept.app.ActiveScene()->services().textScale, 1.25f);
    }
    // Nothing stored: the game's own choices, and nothing written until the player chooses.
    TestGame fresh;
    fresh.Boot();
    UI::Preferences& preferences = fresh.Get<UI::Preferences>();
    EXPECT_EQ(preferences.Notation(), Utils::NumberNotation::Words);
    EXPECT_EQ(preferences.TextSize(), 100);
    EXPECT_FALSE(preferences.ConfirmSpends());
    EXPECT_FALSE(fresh.app.Settings().HasKey(UI::Preferences::NotationKey));

    int changes = 0;
    Engine::Subscription heard = preferences.OnNotationChanged.Subscribe([&changes] { ++changes; });
    preferences.SetNotation(Utils::NumberNotation::Engineering);
    preferences.SetNotation(Utils::NumberNotation::Engineering);
    EXPECT_EQ(changes, 1) << "the screens write their amounts again once, when it changes";
    EXPECT_EQ(fresh.app.Settings().GetInt(UI::Preferences::NotationKey), 2);
}

// Where the game writes a plain number (the travel and reset points), only the
// other notations, and only from a million on, write it their way.
TEST(Settings, APlainNumberStaysPlainInTheGamesNotationAndBelowAMillion) {
    TestGame game;
    game.Boot();
    UI::Preferences& preferences = game.Get<UI::Preferences>();
    EXPECT_EQ(UI::Preferences::PlainAmount(&preferences, 12345678, "12345678"), "12345678");
    preferences.SetNotation(Utils::NumberNotation::Scientific);
    EXPECT_EQ(UI::Preferences::PlainAmount(&preferences, 12345678, "12345678"), "1.23e7");
    EXPECT_EQ(UI::Preferences::PlainAmount(&preferences, 999999, "999999"), "999999");
    EXPECT_EQ(UI::Preferences::PlainAmount(&preferences, std::nan(""), "NaN"), "NaN");
    EXPECT_EQ(UI::Preferences::PlainAmount(nullptr, 12345678, "12345678"), "12345678") << "no preferences: the game's own";
}

// A new text size builds the screen again at it: every row and window built
// anew, the game as it was (saved as the old screen went, loaded by the new),
// and what the player looked at taken over: the panel, the buy count, the
// settings window scrolled as far.
TEST(Settings, ANewTextSizeBuildsTheScreenAgainAtItShowingWhatItShowed) {
    TestGame game;
    Player player(game);
    Core::GameHandler& handler = game.Get<Core::GameHandler>();
    handler.AddToBalance(Model::ResourceModel(Model::ForestResources::Water, 1234));
    handler.AddToBalance(Model::ResourceModel(Model::ForestResources::Wisps, 1)); // the second tab
    player.screen.Frames(5);
    player.screen.Tap(*App::Automation::FindObjects(*game.app.ActiveScene(), "LocationButton_Wisps").front());
    handler.ChangeBuyCount();
    handler.ChangeBuyCount();
    player.screen.Frames(5);
    const double water = game.Get<Core::PersistData>().GameData.Resources.Get(Model::ForestResources::Water);
    const Engine::Container* before = game.app.GameContainer();
    const int rowHeight = App::Automation::FindObjects(*game.app.ActiveScene(), "WaterGenerator")
                              .front()->GetComponent<UI::GeneratorPanel>()->DefaultHeight;

    SettingsView& view = player.Open();
    player.screen.Seconds(0.5);
    Engine::RectTransform& groups = *view.groups->content();
    groups.SetAnchoredPosition({0, 120});
    player.screen.Frame();
    EXPECT_EQ(view.textSizeText->text(), "100 %");
    player.screen.Tap(view.textSizeButton->gameObject());
    player.screen.Frames(2);

    ASSERT_NE(game.app.GameContainer(), before) << "a screen of its own";
    const UI::Preferences& preferences = game.Get<UI::Preferences>();
    EXPECT_EQ(preferences.TextSize(), 125);
    EXPECT_EQ(game.app.Settings().GetInt(UI::Preferences::TextSizeKey), 125);
    EXPECT_EQ(game.Get<Core::PersistData>().GameData.Resources.Get(Model::ForestResources::Water), water);
    EXPECT_EQ(game.Get<UI::LocationsToggler>().CurrentLocation(), Model::Panels::Wisps);
    EXPECT_EQ(game.Get<Core::GameHandler>().BuyCount, Core::GameHandler::BuyType::Hundred);
    const auto open = game.Get<UI::PopUpController>().OpenWindows();
    ASSERT_EQ(open.size(), 1u);
    auto* again = dynamic_cast<SettingsView*>(open.front());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->textSizeText->text(), "125 %");
    EXPECT_FLOAT_EQ(again->groups->content()->anchoredPosition().y, 120);
    // The rows give their words the room of the new size.
    EXPECT_GT(App::Automation::FindObjects(*game.app.ActiveScene(), "WaterGenerator")
                  .front()->GetComponent<UI::GeneratorPanel>()->DefaultHeight,
              rowHeight);
}
