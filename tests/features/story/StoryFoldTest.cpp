// The story area folds to a strip and opens as pages come: by itself when a page
// is shown or waits, folding again once the page has had its time and the screen
// is left alone; its strip opens or folds it at a tap.
#include "../../support/StoryGame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "features/story/StoryFold.h"
#include "features/story/StoryHandler.h"
#include "templates/Theme.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using Core::StoryFold;
using Model::ForestResources;
namespace Theme = Templates::Theme;

namespace {

StoryFold& Fold(Testing::StoryGame& g) { return *g.Story().gameObject().GetComponent<StoryFold>(); }
float Height(Testing::StoryGame& g) {
    return static_cast<Engine::RectTransform&>(g.Story().transform()).rect().height;
}

} // namespace

TEST(StoryFold, OpensForAPageThenFoldsOnceItHadItsTimeAndTheScreenIsLeftAlone) {
    Testing::StoryGame g;
    StoryFold& fold = Fold(g);
    // Page 1 is shown at once: open, for as long as it takes to read it.
    g.View().Frame();
    EXPECT_TRUE(fold.IsOpen());
    EXPECT_EQ(Height(g), Theme::StoryOpenHeight);
    const float reading = StoryFold::ReadingSeconds(g.Text());
    EXPECT_GE(reading, StoryFold::ReadMinSeconds);

    // A finger on the screen keeps it open past its time.
    g.View().Frame([&] { g.View().Pointer().Press({540, 1500}); });
    g.View().Seconds(reading + 1);
    EXPECT_TRUE(fold.IsOpen());
    g.View().Frame([&] { g.View().Pointer().Release({540, 1500}); });
    g.View().Seconds(StoryFold::UntouchedSeconds / 2);
    EXPECT_TRUE(fold.IsOpen()) << "the screen only just let go";
    g.View().Seconds(StoryFold::UntouchedSeconds);
    EXPECT_FALSE(fold.IsOpen());
    g.View().Frame();
    EXPECT_EQ(Height(g), Theme::StoryFoldedHeight);
    // Folded, its strip shows the page's first line and the page's parts take no taps.
    EXPECT_EQ(fold.strip->text(), "I'm awaken, where am I?");
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(g.Story().storyImage->gameObject()).has_value());

    // A page waits: open by itself, and it stays open while the page waits.
    g.Data().Resources.Set(ForestResources::Root, 10);
    g.View().Seconds(Core::StoryHandler::StoryCheckSeconds + 0.05);
    ASSERT_EQ(g.QueuedIds(), std::vector<int>{2});
    EXPECT_TRUE(fold.IsOpen());
    g.View().Seconds(StoryFold::ReadMaxSeconds + 2);
    EXPECT_TRUE(fold.IsOpen()) << "a page waits";
    // The button beside the picture, pressable at once; the page shown, then its own time to read.
    ASSERT_TRUE(g.View().Tap(g.Story()._NextStoryButton->gameObject()).has_value());
    EXPECT_EQ(g.Seen(), (std::vector<int>{1, 2}));
    g.View().Seconds(StoryFold::ReadingSeconds(g.Text()) - 1);
    EXPECT_TRUE(fold.IsOpen());
    g.View().Seconds(2 + StoryFold::UntouchedSeconds);
    EXPECT_FALSE(fold.IsOpen());
}

TEST(StoryFold, ItsStripOpensAndFoldsItAtATapAndSaysWhenAPageWaits) {
    Testing::StoryGame g;
    StoryFold& fold = Fold(g);
    g.View().Frame();
    Engine::GameObject& strip = *g.View().Find("Canvas/Root/StoryHandler/StoryCard/StoryStrip");
    ASSERT_TRUE(fold.IsOpen());
    ASSERT_TRUE(g.View().Tap(strip).has_value());
    EXPECT_FALSE(fold.IsOpen());
    ASSERT_TRUE(g.View().Tap(strip).has_value());
    EXPECT_TRUE(fold.IsOpen());
    EXPECT_EQ(fold.strip->text(), "Story");

    // Folded by hand while a page waits: the strip says so.
    g.Data().Resources.Set(ForestResources::Root, 10);
    g.View().Seconds(Core::StoryHandler::StoryCheckSeconds + 0.05);
    ASSERT_TRUE(fold.IsOpen());
    ASSERT_TRUE(g.View().Tap(strip).has_value());
    g.View().Frame();
    EXPECT_FALSE(fold.IsOpen());
    EXPECT_EQ(fold.strip->text(), "A new page is waiting: tap to read it");
}

TEST(StoryFold, ALongFirstLineEndsInAnEllipsisInsideTheStrip) {
    Testing::StoryGame g;
    StoryFold& fold = Fold(g);
    g.View().Frame();
    g.Story().storyDescription->SetText(
        "A very long first line of a page that would never fit the one line of the folded strip at all");
    fold.Fold();
    g.View().Frame();
    const std::string shown = fold.strip->text();
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
    EXPECT_LE(fold.strip->RenderedWidth(), fold.strip->rectTransform().rect().width);
    EXPECT_EQ(shown.rfind("A very long first line", 0), 0u);
}
