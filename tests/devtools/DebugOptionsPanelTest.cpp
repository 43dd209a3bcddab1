/*
 * Tests the debug panel at two levels: how it groups and filters the options, and what a click on
 * a drawn button does to a booted game. The click test feeds ImGui a hand-made mouse through
 * ImGuiFrames, with no window or renderer. It finds the button by trying positions down the panel,
 * then compares the spot that worked with the place the panel reports.
 */
#include "devtools/DebugOptionsPanel.h"

#include "../support/TestGame.h"
#include "persistence/PersistData.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

using namespace Verdalune;
using DevTools::DebugOptions;
using DevTools::DebugOptionsPanel;
using Model::ForestResources;

namespace {

std::vector<std::string> Names(const DebugOptionsPanel::Group& g) {
    std::vector<std::string> names;
    for (const DebugOptions::Option* o : g.options) names.push_back(o->name);
    return names;
}

// An ImGui context of the test's own, fed a mouse by hand; nothing is drawn.
class ImGuiFrames {
public:
    ImGuiFrames() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(540, 960);
        // A null name stops ImGui from loading or saving window layout, which would otherwise
        // carry state from one run to the next.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels are thrown away; asking for them builds the font atlas, which NewFrame needs
        // when no renderer backend has done it.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~ImGuiFrames() { ImGui::DestroyContext(context_); }
    // The object owns its context, so a copy would destroy the same one twice.
    ImGuiFrames(const ImGuiFrames&) = delete;
    ImGuiFrames& operator=(const ImGuiFrames&) = delete;

    void Frame(DebugOptionsPanel& panel, float x, float y, bool down, float dt = 1.0f / 60) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = dt;
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        panel.Draw();
        ImGui::Render();
    }
    // Hover, press, release at one place; a second after the last click, so no two make a double click.
    void Click(DebugOptionsPanel& panel, float x, float y) {
        Frame(panel, x, y, false, 1.0f);
        Frame(panel, x, y, true);
        Frame(panel, x, y, false);
    }

private:
    ImGuiContext* context_;
};

} // namespace

TEST(DebugOptionsPanel, GroupsFollowTheRegistryAndTheFilterMatchesNamesOrCategoriesInAnyCase) {
    Testing::TestGame game;
    DebugOptionsPanel panel(game.app.Debug());

    const auto all = panel.Groups("");
    // Five general categories, 36 resource families and ResetKnowledge make 42 groups. Forest
    // holds 16 options: two for each of eight forests.
    ASSERT_EQ(all.size(), 5u + 36 + 1);
    EXPECT_EQ(*all.front().category, "Forest");
    EXPECT_EQ(all.front().options.size(), 16u);
    EXPECT_EQ(*all.back().category, "ResetKnowledge");

    const auto sun = panel.Groups("ADD_sun");
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_EQ(*sun[0].category, "Sun");
    EXPECT_EQ(Names(sun[0]), (std::vector<std::string>{"Add_Sun_1", "Add_Sun_100", "Add_Sun_alot"}));

    const auto unlock = panel.Groups("unlock");
    // The filter also matches inside a name, so the eight ChangeTo...Unlocked options come up
    // beside the four panel ones, and groups without a match are left out.
    ASSERT_EQ(unlock.size(), 2u);
    EXPECT_EQ(*unlock[0].category, "Forest");
    EXPECT_EQ(unlock[0].options.size(), 8u);
    EXPECT_EQ(Names(unlock[1]), (std::vector<std::string>{"UnlockWisps", "UnlockSummary",
                                                          "UnlockForestHealth", "UnlockResetPanel"}));

    EXPECT_TRUE(panel.Groups("no such option").empty());
    panel.SetFilter(std::string(200, 'x'));
    EXPECT_EQ(panel.Filter().size(), 63u);
}

TEST(DebugOptionsPanel, PressingAButtonRunsItsOptionOnceAndShowsTheOutcome) {
    Testing::TestGame game;
    game.Boot();
    Core::PersistData& persist = game.Get<Core::PersistData>();
    DebugOptionsPanel panel(game.app.Debug());
    panel.SetFilter("Add_Sun_100");
    ImGuiFrames imgui;
    imgui.Frame(panel, -1, -1, false);

    // Down the panel's left side: the filter box, the header (kept open while
    // filtering), then the one button left.
    int runs = 0;
    float at = 0;
    // Steps down four pixels at a time and stops at the first click that changes Energy, the
    // resource Add_Sun options credit. One click must add exactly 100, so an option that ran twice
    // would show as 200.
    for (float y = 12; y < 300 && runs == 0; y += 4) {
        const double energy = persist.GameData.Resources.Get(ForestResources::Energy);
        imgui.Click(panel, 40, y);
        const double added = persist.GameData.Resources.Get(ForestResources::Energy) - energy;
        if (added != 0) {
            EXPECT_EQ(added, 100) << "at y " << y;
            ++runs;
            at = y;
        }
    }
    EXPECT_EQ(runs, 1);
    // The panel says where it drew the button that took the click, and draws no other.
    const auto place = panel.PlaceOf("Add_Sun_100");
    // Has to hold before the lines below read through the optional.
    ASSERT_TRUE(place);
    EXPECT_GE(at, place->y);
    EXPECT_LT(at, place->y + place->height);
    EXPECT_LE(place->x, 40);
    EXPECT_GT(place->x + place->width, 40);
    EXPECT_TRUE(panel.PlaceOf("Sun"));
    EXPECT_FALSE(panel.PlaceOf("Add_Sun_1"));
    ASSERT_TRUE(panel.WindowPlace());
    EXPECT_EQ(panel.WindowPlace()->x, 10);
    EXPECT_EQ(panel.WindowPlace()->width, 340);
    ASSERT_TRUE(panel.LastResult());
    EXPECT_TRUE(panel.LastResult()->ok);
    EXPECT_EQ(panel.LastResult()->text, "ran Add_Sun_100");
}
