// States a player reads at a glance, measured on the frame drawn: a button that
// cannot be pressed against one that can, the filter chip that applies against
// its neighbours, and the words on each, all at least 3:1 (WCAG's figure for
// the parts of an interface).
#include "../support/Look.h"
#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/ForestResources.h"
#include "persistence/PersistData.h"
#include "templates/Kit.h"
#include "templates/Theme.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Verdalune;
namespace Kit = Templates::Kit;
namespace Theme = Templates::Theme;

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Luminance(Engine::Rgba p) { return Luminance(p.r / 255.0, p.g / 255.0, p.b / 255.0); }
double Luminance(Engine::Color c) { return Luminance(c.r, c.g, c.b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The mean luminance of a face in the frame, over a strip of it clear of its words: from `from` to
// `to` units in from its left edge, across its middle.
double FaceLuminance(const Engine::Bitmap& picture, const Engine::Component& face, float from, float to) {
    const Engine::Rect r = static_cast<const Engine::RectTransform&>(face.transform()).WorldRect();
    double sum = 0;
    int n = 0;
    for (float y = r.y + r.height * 0.35f; y <= r.y + r.height * 0.65f; y += 4)
        for (float x = r.x + from; x <= r.x + to; x += 2, ++n)
            sum += Luminance(Testing::AtWorld(picture, {x, y}));
    return sum / std::max(1, n);
}

} // namespace

TEST(Contrast, ADisabledButtonAndTheAppliedFilterReadAtAGlance) {
    Testing::TestGame game(Testing::TestClockStart(), App::RendererKind::Headless);
    game.Boot();
    Testing::Screen screen(game);
    // A mid-game filter bar: three categories seen, one applied.
    Model::GameData& data = game.Get<Core::PersistData>().GameData;
    for (int c : {1, 2, 3}) data.SeenGeneratorCategory[c] = true;
    Model::Generator& root = *data.FindGenerator(Model::ForestResources::Root);
    root.Unlocked = true;
    screen.Frames(2);
    screen.Tap(*screen.Find("Canvas/Root/MainPanelController/FilterPanelView/_ListContent/Generator"));

    // Two leaf buttons on a card, one of them not pressable.
    Engine::GameObject& root2 = *screen.Find("Canvas/Root");
    Engine::Image& card = Kit::Card(root2, "Card", Kit::Place::TopLeft(60, 1500, 960, 200));
    Kit::LabeledButton can = Kit::LeafButton(card.gameObject(), "Can", Kit::Place::Left(40, 300, 110), "Learn");
    Kit::LabeledButton cannot = Kit::LeafButton(card.gameObject(), "Cannot", Kit::Place::Right(40, 300, 110), "Learn");
    cannot.button.SetInteractable(false);
    screen.Frames(2);
    const Engine::Bitmap picture = screen.Picture();
    Testing::Keep(picture, "contrast.png");

    const double enabled = FaceLuminance(picture, can.face, 50, 66), disabled = FaceLuminance(picture, cannot.face, 50, 66);
    EXPECT_GE(Contrast(enabled, disabled), 3.0) << "a button that cannot be pressed against one that can";
    EXPECT_GE(Contrast(Luminance(can.caption.color()), enabled), 3.0) << "the words on a pressable button";
    EXPECT_GE(Contrast(Luminance(cannot.caption.color()), disabled), 3.0) << "the words on one that is not";

    const auto chip = [&](const char* name) -> Engine::Component& {
        return *screen.Find(std::string("Canvas/Root/MainPanelController/FilterPanelView/_ListContent/") + name + "/Face")
                    ->GetComponent<Engine::Image>();
    };
    const auto label = [&](const char* name) -> Engine::Text& {
        return *screen.Find(std::string("Canvas/Root/MainPanelController/FilterPanelView/_ListContent/") + name +
                            "/_TextLabel")
                    ->GetComponent<Engine::Text>();
    };
    // In a chip's left air, before its name.
    const double applied = FaceLuminance(picture, chip("Generator"), 6, 14);
    for (const char* other : {"Action", "Producer"}) {
        const double beside = FaceLuminance(picture, chip(other), 6, 14);
        EXPECT_GE(Contrast(applied, beside), 3.0) << "the applied filter against " << other;
        EXPECT_GE(Contrast(Luminance(label(other).color()), beside), 3.0) << other << "'s words";
    }
    EXPECT_GE(Contrast(Luminance(label("Generator").color()), applied), 3.0) << "the applied filter's words";
}
