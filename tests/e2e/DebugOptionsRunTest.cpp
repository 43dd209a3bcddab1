// The cheat options through the protocol: `debug` lists them, `debug OPTION` runs
// one; each changes the game's state as it says, and the screens follow. A build
// without developer tools refuses the command.
#include "GameSession.h"

#include "content/GeneratorsDefinition.h"
#include "content/StoryDefinition.h"
#include "model/ForestResources.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;

} // namespace

#if VERDALUNE_DEVTOOLS

namespace {

namespace Core = Verdalune::Core;
namespace Model = Verdalune::Model;

using Balances = std::map<std::string, double>;

// The state holds balances as a list of [name, amount] pairs. A map drops the order of that list,
// so two sheets compare equal whenever their names and amounts do.
Balances BalancesOf(const json& state) {
    Balances out;
    for (const json& slot : state["resources"]) out[slot[0].get<std::string>()] = slot[1].get<double>();
    return out;
}

// A resource absent from a sheet counts as 0, so one that first appears in the later sheet is
// measured from nothing.
double At(const Balances& b, const std::string& resource) {
    const auto it = b.find(resource);
    return it == b.end() ? 0.0 : it->second;
}

// What changed from one balance sheet to the next, resource by resource.
Balances Changes(const Balances& before, const Balances& after) {
    Balances out;
    // Names come from both sheets, so a resource that vanished gives a negative entry and a new
    // one a positive entry. From {Water 5} to {Water 5, Bark 100} the result is {Bark 100}:
    // unchanged Water is left out, and an empty result means nothing moved.
    std::set<std::string> names;
    for (const auto& [r, v] : before) names.insert(r);
    for (const auto& [r, v] : after) names.insert(r);
    for (const std::string& r : names)
        if (At(after, r) != At(before, r)) out[r] = At(after, r) - At(before, r);
    return out;
}

// A reply without a "result" gives an empty string, which then fails a caller's comparison with
// "ran OPTION" instead of throwing.
std::string Debug(GameSession& game, const std::string& option) {
    return game.Ok("debug " + option).value("result", "");
}

// Tells whether a path matches the name at all. Whether the element can be seen is a separate
// question, asked through Ui's "visible".
bool Shows(GameSession& game, const std::string& name) { return !game.Ok("find " + name)["paths"].empty(); }

// The resource families of the credit options, each with the resource it credits.
const std::vector<std::pair<std::string, std::string>> Families = {
    {"None", "None"},           {"Water", "Water"},         {"Root", "Root"},
    {"Bark", "Bark"},           {"Leaf", "Leaf"},           {"Branch", "Branch"},
    {"Sun", "Energy"},          {"FruitBranch", "FruitBranch"}, {"Fruit", "Fruit"},
    {"Resin", "Resin"},         {"Ants", "Ants"},           {"Wisps", "Wisps"},
    {"ForestEssence", "ForestEssence"}, {"Soil", "Soil"},   {"Cone", "Cone"},
    {"Seed", "Seed"},           {"Sapling", "Sapling"},     {"RootCore", "RootCore"},
    {"MovingRoots", "MovingRoots"}, {"Movement", "Movement"}, {"PlanterAnt", "PlanterAnt"},
    {"ForestPatch", "ForestPatch"}, {"Oak", "Oak"},         {"Acorn", "Acorn"},
    {"Boar", "Boar"},           {"TreeDisease", "TreeDisease"}, {"Woodpecker", "Woodpecker"},
    {"Lumberjack", "Lumberjack"}, {"BoarDen", "BoarDen"},   {"Hunter", "Hunter"},
    {"Bear", "Bear"},           {"BearLiar", "BearLiar"},   {"HunterSquad", "HunterSquad"},
    {"Ent", "Ent"},             {"Wildfire", "Wildfire"},   {"IceWind", "IceWind"},
};
// The order counts twice: the option listing follows it, and the forest jump test casts an index
// in this list to Model::ForestType. A forest added or moved here must keep the enum's order.
const std::vector<std::string> Forests = {"Regular", "Burning", "Storm", "Mangroves",
                                          "Silent",  "Fairy",   "Lakes", "Mountain"};

} // namespace

// The whole array is compared at once, so a missing, extra, renamed or reordered option fails. The
// expected list has 136 entries: 16 forest jumps, 1 for progress, 3 for income, 4 for panels, 3
// for reset, 36 families of 3, and the last one.
TEST(DebugOptionsRun, DebugListsEveryOptionWithItsCategoryInThePanelsOrder) {
    json expected = json::array();
    const auto add = [&](const std::string& name, const std::string& category) {
        expected.push_back({{"name", name}, {"category", category}});
    };
    // The kind is the outer loop: all eight Basic jumps come first, then all eight Unlocked ones.
    for (const char* kind : {"Basic", "Unlocked"})
        for (const std::string& forest : Forests) add("ChangeTo" + forest + kind, "Forest");
    add("DeleteSettingsStore", "Progress");
    for (const char* o : {"Add_5Min", "Add_1h", "Add_BunchWater"}) add(o, "Income");
    for (const char* o : {"UnlockWisps", "UnlockSummary", "UnlockForestHealth", "UnlockResetPanel"}) add(o, "Panels");
    for (const char* o : {"GetAllTravelTributes", "AddResetPoints_5", "OpenBurningForest"}) add(o, "Reset");
    // The category is the family's name, not the resource's: Add_Sun_1 is listed under "Sun"
    // although it credits Energy.
    for (const auto& [family, resource] : Families)
        for (const char* step : {"_1", "_100", "_alot"}) add("Add_" + family + step, family);
    add("Add_ResetKnowledge_1", "ResetKnowledge");

    GameSession game;
    EXPECT_EQ(game.Ok("debug")["options"], expected);
    EXPECT_EQ(game.Quit(), 0);
}

// All credits run in one session, and the test asks for no frames in between. Many credits hand
// over units that produce something, and any income from passing time would show up as a second
// changed resource.
TEST(DebugOptionsRun, EachCreditOptionAddsItsAmountOfItsResourceAndNothingElse) {
    struct Credit {
        std::string option, resource;
        double amount;
    };
    std::vector<Credit> cases;
    for (const auto& [family, resource] : Families) {
        // Whole amounts of this size add up exactly in a double. Even Water, after its three
        // family credits and then 1e15, stays far below 2^53 (about 9e15), so the differences can
        // be compared without a tolerance.
        cases.push_back({"Add_" + family + "_1", resource, 1});
        cases.push_back({"Add_" + family + "_100", resource, 100});
        cases.push_back({"Add_" + family + "_alot", resource, 123456789});
    }
    cases.push_back({"Add_ResetKnowledge_1", "ResetKnowledge", 1});
    cases.push_back({"Add_BunchWater", "Water", 1e15});
    // The panel unlocks are checked as credits too: each adds one unit of a resource, for example
    // one Ants for the Summary panel.
    cases.push_back({"UnlockWisps", "Wisps", 1});
    cases.push_back({"UnlockSummary", "Ants", 1});
    cases.push_back({"UnlockForestHealth", "MovingRoots", 1});
    cases.push_back({"UnlockResetPanel", "ResetKnowledge", 1});

    GameSession game;
    Balances before = BalancesOf(game.State());
    for (const Credit& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(Debug(game, c.option), "ran " + c.option);
        const Balances after = BalancesOf(game.State());
        // The map of changes must hold exactly this one entry, so a credit that also touched
        // another resource fails here, as does a wrong amount.
        EXPECT_EQ(Changes(before, after), (Balances{{c.resource, c.amount}}));
        // The balances pile up over the session, so each option is measured from where the one
        // before it ended.
        before = after;
    }
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, IncomeOptionsCreditWhatOwnedGeneratorsMakeInThatTime) {
    GameSession game;
    const Balances start = BalancesOf(game.State());
    Debug(game, "Add_5Min");
    Debug(game, "Add_1h");
    EXPECT_EQ(BalancesOf(game.State()), start) << "nothing owned but the clicker: nothing credited";

    // One Root generator owned: five minutes and an hour of what it makes.
    Debug(game, "Add_Root_1");
    // Taken after the Root credit, so that the unit just added is not counted as income.
    const Balances owned = BalancesOf(game.State());
    Debug(game, "Add_5Min");
    const Balances five = BalancesOf(game.State());
    const Balances fiveMinutes = Changes(owned, five);
    // Without a gain here the loop below would have nothing to check and would pass.
    ASSERT_FALSE(fiveMinutes.empty());
    EXPECT_EQ(fiveMinutes.count("Root"), 0u) << "the generator's own units do not grow";
    Debug(game, "Add_1h");
    const Balances hour = Changes(five, BalancesOf(game.State()));
    // Equal sizes, together with the check per resource below, mean that both spans credited the
    // same set of resources.
    ASSERT_EQ(hour.size(), fiveMinutes.size());
    for (const auto& [resource, gained] : fiveMinutes) {
        SCOPED_TRACE(resource);
        EXPECT_GT(gained, 0);
        // An hour is twelve times five minutes: a gain of 300 must become 3,600. The tolerance
        // grows with the amount, here 3.6e-9, and leaves room for rounding alone.
        EXPECT_NEAR(At(hour, resource), 12 * gained, 12 * gained * 1e-12);
    }
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, ForestJumpsStartTheForestAsItBeginsOrWithEveryGeneratorUnlocked) {
    GameSession game;
    // Counts jumps over both kinds in the one session, so the game's own count must start at 0,
    // rise by one per jump and end at 16.
    long long resets = 0;
    for (const char* kind : {"Basic", "Unlocked"})
        for (std::size_t f = 0; f < Forests.size(); ++f) {
            const std::string& forest = Forests[f];
            const std::string option = std::string("ChangeTo") + forest + kind;
            SCOPED_TRACE(option);
            const bool unlocked = std::string(kind) == "Unlocked";
            Debug(game, "Add_Bark_100"); // left behind by the jump
            EXPECT_EQ(Debug(game, option), "ran " + option);
            const json state = game.State();
            EXPECT_EQ(state["forest"], forest);
            EXPECT_EQ(state["ResetsCount"], ++resets);
            EXPECT_TRUE(state["SeenForestType"].value(forest, false));
            ASSERT_FALSE(state["generators"].empty());
            // As the forest begins: 5 Water. Unlocked: 100 of every generator's resource.
            Balances expected{{"Water", unlocked ? 100.0 : 5.0}};
            // The Bark added before the jump has to be gone. After a Basic jump it would be an
            // extra entry beside Water; after an Unlocked one it would make 200 where the forest
            // has a Bark generator and 100 is expected.
            for (const json& g : state["generators"]) {
                if (!unlocked) continue;
                expected[g[0].get<std::string>()] = 100;
                EXPECT_TRUE(g[1]["unlocked"].get<bool>()) << g[0];
            }
            EXPECT_EQ(BalancesOf(state), expected);
            if (!unlocked) continue;
            // Their timers run: a frame later every one longer than a frame has moved, but
            // a clicker's, which waits for a press, and one of a generator that does not
            // work in this forest (the catalogue says which).
            game.Frames(1);
            const json later = game.State();
            // Holds only while Forests lists its names in the order of the enum.
            const auto type = static_cast<Model::ForestType>(f);
            const std::vector<Model::Generator> catalogue = Core::GeneratorsDefinition::PrepareGenerators(type);
            // The catalogue and the state's rows are paired by index below, so a differing length
            // or name stops the test before the wrong generators are compared.
            ASSERT_EQ(catalogue.size(), later["generators"].size());
            int running = 0;
            for (std::size_t i = 0; i < catalogue.size(); ++i) {
                const Model::Generator& g = catalogue[i];
                const json& row = later["generators"][i];
                ASSERT_EQ(row[0], Model::ForestResourcesNames[static_cast<std::size_t>(g.Resource)]);
                const std::string category(Model::CategoryNames[static_cast<std::size_t>(g.Category)]);
                EXPECT_TRUE(later["SeenGeneratorCategory"].value(category, false)) << row[0] << ": " << category;
                // A timer this short can finish its run within the frame, so where it stands
                // afterwards says nothing about whether it runs.
                if (g.TimerInSeconds <= 1.0f / 30) continue;
                const bool runs = !g.Clicker() && g.WorksIn(type);
                EXPECT_EQ(row[1]["timerCurrent"].get<double>() > 0, runs) << row[0];
                running += runs;
            }
            // If no timer were expected to run, the checks above would pass with every timer
            // standing still.
            EXPECT_GT(running, 0);
        }
    EXPECT_EQ(game.Quit(), 0);
}

// The three parts share a session and depend on their order: the five points granted in the second
// are looked for after the migration in the third.
TEST(DebugOptionsRun, TheResetShortcutsGrantTributesPointsAndTheBurningForest) {
    GameSession game;
    // Travel tributes: each requirement of the forest credited, none marked bought.
    const json forest = game.State()["CurrentForest"];
    const Balances before = BalancesOf(game.State());
    Debug(game, "GetAllTravelTributes");
    const json after = game.State();
    Balances expected;
    // Amounts are summed, so a resource named by two requirements is expected once with the total
    // of both.
    for (const json& need : forest["TravelRequirement"])
        expected[need["ResourceNeeded"].get<std::string>()] += need["AmountNeeded"].get<double>();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Changes(before, BalancesOf(after)), expected);
    EXPECT_EQ(after["CurrentForest"], forest);

    // Reset points: five more, nothing else.
    const json points = game.State();
    Debug(game, "AddResetPoints_5");
    json now = game.State();
    EXPECT_EQ(now["ResetPoints"], points["ResetPoints"].get<int>() + 5);
    // With the old points put back, the two whole states must be equal, so a change in any other
    // field shows without naming the fields.
    now["ResetPoints"] = points["ResetPoints"];
    EXPECT_EQ(now, points);

    // The Burning forest: every seen forest forgotten but the one left and the one come to.
    Debug(game, "ChangeToStormBasic");
    Debug(game, "OpenBurningForest");
    const json burning = game.State();
    EXPECT_EQ(burning["forest"], "Burning");
    EXPECT_EQ(burning["SeenForestType"], json({{"Storm", true}, {"Burning", true}}));
    EXPECT_EQ(burning["ResetPoints"], 5) << "the points are kept through the migration";
    // The jump to Storm and the move to Burning count as one reset each.
    EXPECT_EQ(burning["ResetsCount"], 2);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, ClearingTheSettingsStoreLeavesItEmpty) {
    GameSession game;
    game.Frames(10); // the start's analytics marker is written
    // Makes sure there is something to delete; otherwise an empty store at the end would prove
    // nothing.
    ASSERT_FALSE(game.Ok("settings")["settings"].empty());
    Debug(game, "DeleteSettingsStore");
    // Read before any more frames run, since the running game writes to this store itself.
    EXPECT_EQ(game.Ok("settings")["settings"], json::object());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, UnknownOptionsAndArgumentsAreRefusedWithTheReasonAndChangeNothing) {
    GameSession game;
    const json before = game.State();
    // The second line shows that names are matched by case. The last two name real options, so the
    // refusal must come before the option runs, or the final comparison would find the Water or
    // the forest changed.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"debug NoSuchOption", "unknown debug option 'NoSuchOption'"},
        {"debug add_water_1", "unknown debug option 'add_water_1'"},
        {"debug Add_Water_100 5", "Add_Water_100 takes no arguments"},
        {"debug ChangeToStormBasic now please", "ChangeToStormBasic takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Send hands back the refusal to be looked at; Ok is used in these tests for commands
        // expected to succeed.
        const json answer = game.Send(c.line);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["error"], c.error);
    }
    EXPECT_EQ(game.State(), before);
    EXPECT_EQ(game.Quit(), 0);
}

// The screens follow the options.
TEST(DebugOptionsRun, AForestJumpRebuildsTheGeneratorRowsAndTheStoryOfTheNewForest) {
    GameSession game;
    const auto rows = [&] {
        std::set<std::string> names;
        // Kept in a variable because the loop walks a reference into it; a temporary reply could
        // be gone before the first pass.
        const json found = game.Ok("find *");
        for (const json& path : found["paths"]) {
            const std::string p = path;
            const std::string name = p.substr(p.rfind('/') + 1);
            // Takes the last part of the path and asks for more than the nine letters of
            // "Generator" itself: RootGenerator is a row, while the filter button named just
            // "Generator" is not.
            if (name.size() > 9 && name.compare(name.size() - 9, 9, "Generator") == 0) names.insert(name);
        }
        return names;
    };
    ASSERT_FALSE(rows().empty());
    Debug(game, "ChangeToFairyUnlocked");
    std::set<std::string> fairy;
    const json state = game.State();
    for (const json& g : state["generators"]) fairy.insert(g[0].get<std::string>() + "Generator");
    const std::set<std::string> shown = rows();
    ASSERT_FALSE(shown.empty());
    // Checked in one direction: a row left over from the old forest fails, but a generator of the
    // new forest without a row does not.
    for (const std::string& row : shown) EXPECT_TRUE(fairy.count(row)) << row << " is no generator of the Fairy forest";
    // The story area starts the new forest's story at its first page; the Forest panel shows.
    game.Frames(60);
    // The expected page is read from the game's own story content, so a reworded story does not
    // break the test.
    const std::vector<Model::StoryModel> story = Core::StoryDefinition::ForestStory(Model::ForestType::Fairy);
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(game.Ok("text storyDescription")["rich"], story.front().Description);
    EXPECT_EQ(game.State()["panel"], "Forest");
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, AddedResourcesShowInTheResourcesPanelAndAForestJumpRebuildsIt) {
    GameSession game;
    // A missing slot is a valid answer here, so the refusal becomes a text that no amount can
    // equal.
    const auto shown = [&](const std::string& resource) -> std::string {
        const json answer = game.Send("text ResourceSlot_" + resource);
        return answer["ok"] == true ? answer["text"].get<std::string>() : "(no slot)";
    };
    EXPECT_EQ(shown("Bark"), "(no slot)");
    Debug(game, "Add_Bark_100");
    EXPECT_EQ(shown("Bark"), " 100");

    // Into a forest with every generator at 100: a slot for each, the new forest's own too.
    Debug(game, "ChangeToFairyUnlocked");
    const Balances fairy = BalancesOf(game.State());
    ASSERT_GT(fairy.size(), 10u);
    for (const auto& [resource, amount] : fairy) {
        if (resource == "ResetKnowledge") continue; // it has no slot
        EXPECT_EQ(shown(resource), " 100") << resource;
    }
    // And back to a forest as it begins: 5 Water, every other slot gone.
    Debug(game, "ChangeToStormBasic");
    EXPECT_EQ(shown("Water"), " 5");
    // The Fairy balances now serve as a list of names whose slots must have gone.
    for (const auto& [resource, amount] : fairy) {
        if (resource != "Water") {
            EXPECT_EQ(shown(resource), "(no slot)") << resource;
        }
    }
    EXPECT_EQ(game.Quit(), 0);
}

// Each unlock shows its panel's location button at once, and the button opens the panel.
TEST(DebugOptionsRun, UnlockingAPanelShowsItsLocationButtonAtOnceAndItOpensThePanel) {
    // One session for all cases, so the buttons add up and the last check finds all five on the
    // bar together.
    GameSession game;
    const struct {
        const char* option;
        const char* panel;
    } cases[] = {
        {"UnlockWisps", "Wisps"},
        {"UnlockSummary", "Summary"},
        {"UnlockForestHealth", "ForestHealth"},
        {"UnlockResetPanel", "Travel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string button = std::string("LocationButton_") + c.panel;
        // Also shows that the unlocks run before this one did not bring up this button.
        EXPECT_FALSE(Shows(game, button));
        Debug(game, c.option);
        ASSERT_TRUE(Shows(game, button));
        EXPECT_TRUE(game.Ui(button)["visible"].get<bool>());
        EXPECT_TRUE(game.State()["SeenPanels"].value(c.panel, false)) << "seen once available";
        game.Tap(button);
        EXPECT_EQ(game.State()["panel"], c.panel);
    }
    // All five side by side on the tab bar, none past the screen's edge.
    for (const char* panel : {"Forest", "Wisps", "Summary", "ForestHealth", "Travel"}) {
        // The rectangle is read as left edge first and width third: a button at 864 that is 216
        // wide ends at 1080 and just fits.
        const json rect = game.Ui(std::string("LocationButton_") + panel)["rect"];
        EXPECT_GE(rect[0].get<double>(), 0) << panel;
        EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), 1080) << panel;
    }
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DebugOptionsRun, AForestChangeWhileTheGameIsAwayLeavesEveryScreenSoundWhenItComesBack) {
    // Pause, a forest change, resume: the Wisps panel had kept its cards' items
    // from before the change, and its next look at them used freed memory.
    for (const char* change : {"ChangeToBurningBasic", "ChangeToStormUnlocked", "OpenBurningForest"}) {
        SCOPED_TRACE(change);
        GameSession game;
        // Wisps before the pause give the panel cards to hold when the forest changes under it.
        game.Ok("debug Add_Wisps_100");
        game.Frames(120);
        game.Ok("pause");
        game.Ok(std::string("debug ") + change);
        game.Ok("resume");
        game.Frames(200); // the list's look at its cards, every 1.5 s
        // The jump replaced the balances, so the Wisps are credited afresh to have the tab button
        // and cards in the new forest.
        game.Ok("debug UnlockWisps");
        game.Ok("debug Add_Wisps_100");
        game.Frames(10);
        game.Tap("LocationButton_Wisps");
        game.Frames(100);
        // The list has to be filled again from the new forest's items, not merely survive being
        // opened.
        EXPECT_FALSE(game.Find("WispKnowledgeList/WispList/_ListContent/*").empty());
        const json state = game.State();
        // Confirms that the change asked for during the pause took place; without it the run would
        // have tested nothing.
        EXPECT_NE(state["forest"], "Regular");
        EXPECT_EQ(game.Quit(), 0);
    }
}

#else

// The list, a real option and an unknown one with an argument get the same answer, so the refusal
// does not depend on what follows the command.
TEST(DebugOptionsRun, WithoutDeveloperToolsTheCommandSaysTheOptionsAreNotInThisBuild) {
    GameSession game;
    const json before = game.State();
    for (const char* line : {"debug", "debug Add_Water_100", "debug NoSuchOption 1"}) {
        SCOPED_TRACE(line);
        const json answer = game.Send(line);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["error"], "debug options are not in this build");
    }
    EXPECT_EQ(game.State(), before);
    EXPECT_EQ(game.Quit(), 0);
}

#endif
