/*
 * Builds each registered template and compares it with a table of what it must carry, then boots
 * the game and checks how its scene is put together. The table maps a template's path to a check:
 * Expect makes the pair, and the check finds the class on the root, runs any extra tests, and goes
 * through the listed fields. The first test walks the registry's paths, looks up the row for each,
 * and hands it the newly made root. The second looks at the order of the canvas's children and at
 * single instances, then makes sure no static listeners stay behind once the game is gone.
 */
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "app/DependencyBinder.h"
#include "app/Utility.h"
#include "art/GameArt.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/di/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/CanvasGroup.h"
#include "features/knowledge/BonusWisp.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "features/knowledge/WispRewardWindow.h"
#include "templates/GameTemplates.h"
#include "ui/WispsButton.h"
#include "ui/GainHintPool.h"
#include "features/album/AlbumItem.h"
#include "features/album/AlbumPicker.h"
#include "features/album/AlbumStoryList.h"
#include "features/album/AlbumZoom.h"
#include "features/album/StoryAlbumView.h"
#include "features/reset/ForestPicker.h"
#include "features/reset/ResetController.h"
#include "features/reset/ResetView.h"
#include "features/reset/UpgradePicker.h"
#include "features/statistics/StatisticsView.h"
#include "features/story/StoryHandler.h"
#include "features/summary/SummaryController.h"
#include "features/tasks/TaskPanelController.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelNeedButton.h"
#include "features/travel/TravelPanel.h"
#include "ui/AlbumButton.h"
#include "ui/hint/HintPopUp.h"
#include "ui/IdleIncomeDialog.h"
#include "engine/ui/Slider.h"
#include "ui/BuyCountButton.h"
#include "ui/FilterButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GeneratorIncomesPanel.h"
#include "ui/GeneratorPanel.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationButton.h"
#include "ui/LocationsToggler.h"
#include "ui/MainPanelController.h"
#include "ui/PopUpController.h"
#include "ui/ResourceSlot.h"
#include "ui/ResourcesPanel.h"
#include "ui/settings/SettingsView.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyboardControls.h"
#include "ui/SettingsButton.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"
#include "ui/TouchHandler.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Verdalune;

namespace {

// One template field: wired to an object of the template's own tree that carries
// the field's name, or, for a component of the template's root, to that root.
struct Field {
    // This is both the member's name in failure messages and the name the wired object must have.
    // For a field on the root it serves the messages alone.
    std::string name;
    const Engine::Component* component;
    // When set, the component must sit on the template's root itself, and the object's name is not
    // compared, because the root is named after its template.
    bool onRoot = false;
};
// The member's name is turned into the string, so the object in the template must be spelled
// exactly like the member, underscore and capitals included. Renaming a member without renaming
// its object makes the row fail.
#define FIELD(object, field)                                                                                 \
    Field {                                                                                                  \
#field, (object).field                                                                               \
    }
#define ROOT_FIELD(object, field)                                                                            \
    Field {                                                                                                  \
#field, (object).field, true                                                                         \
    }

using Fields = std::vector<Field>;
using Check = std::function<void(Engine::GameObject& root)>;

// The class a template builds, the fields it wires, and anything else it must set.
template <class T>
std::pair<std::string, Check> Expect(std::function<Fields(T&)> fields = {},
                                     std::function<void(T&)> more = {}) {
    // The path is worked out from the type and becomes the row's key. It must match the path under
    // which the template was registered, or the lookup in the test finds no row.
    const std::string path = Utility::TemplatePathFromType<T>();
    // Everything is captured by value, because the check is stored in the map and runs long after
    // Expect has returned.
    return {path, [path, fields, more](Engine::GameObject& root) {
                T* component = root.GetComponent<T>();
                // A fatal assertion returns from this lambda only. The rest of this template's
                // checks are skipped, while the loop in the test goes on to the next template.
                ASSERT_NE(component, nullptr) << path << " has no " << T::TypeName << " on its root";
                // The extra tests run before the fields are looked at. A fatal assertion inside
                // them ends only that function, so the fields are still checked afterwards.
                if (more) more(*component);
                // A row given no field function asks for nothing more than the class on the root.
                if (!fields) return;
                for (const Field& f : fields(*component)) {
                    ASSERT_NE(f.component, nullptr) << path << ": " << f.name << " is not wired";
                    if (f.onRoot) {
                        EXPECT_EQ(&f.component->gameObject(), &root) << path << ": " << f.name << " is not on the root";
                        continue;
                    }
                    // Being in the tree and having the right name are separate tests: the first
                    // catches a field wired to an object outside this template, the second one
                    // wired to the wrong object inside it.
                    EXPECT_TRUE(f.component->gameObject().IsChildOf(root)) << path << ": " << f.name;
                    EXPECT_EQ(f.component->gameObject().name(), f.name) << path;
                }
            }};
}

// Every template of the game, with what it must carry. A new template adds its row here.
std::map<std::string, Check> Expected() {
    // The map keeps one row for a path. A second row for the same class would be dropped without a
    // word, leaving its checks unrun.
    return {
        Expect<Core::SpritesManager>(),
        Expect<UI::PopUpController>(),
        Expect<Core::SoundsManager>([](Core::SoundsManager& s) {
            return Fields{FIELD(s, smallClick),    FIELD(s, bigClick),       FIELD(s, cancelSounds),
                          FIELD(s, newStorySound), FIELD(s, nextStorySound), FIELD(s, resetSound),
                          FIELD(s, mainAudio)};
        }),
        Expect<UI::Hint::HintPopUp>([](UI::Hint::HintPopUp& h) {
            return Fields{FIELD(h, leftArrow), FIELD(h, rightArrow), FIELD(h, upArrow), FIELD(h, description),
                          FIELD(h, bubble)};
        }),
        Expect<UI::ResourcesPanel>(
            [](UI::ResourcesPanel& p) {
                return Fields{FIELD(p, _Arrow), FIELD(p, _ListContent)};
            },
            [](UI::ResourcesPanel& p) { ASSERT_NE(p._ListContent->content(), nullptr); }),
        Expect<UI::ResourceSlot>([](UI::ResourceSlot& s) { return Fields{FIELD(s, resourceText)}; }),
        Expect<UI::GainHintPool>({},
                                 [](UI::GainHintPool& pool) {
                                     // Its maker makes one hidden text under what it is given.
                                     ASSERT_TRUE(pool.gainHintTemplate);
                                     // The maker is called for real, with the pool's own object as
                                     // the parent, and the checks look at the text it returns. The
                                     // text must start switched off.
                                     Engine::Text& text = pool.gainHintTemplate(pool.gameObject());
                                     EXPECT_EQ(text.gameObject().parent(), &pool.gameObject());
                                     EXPECT_EQ(text.gameObject().name(), "GainHint");
                                     EXPECT_FALSE(text.gameObject().activeSelf());
                                 }),
        Expect<UI::SettingsButton>([](UI::SettingsButton& b) { return Fields{FIELD(b, settingsButton)}; }),
        Expect<UI::Settings::SettingsView>([](UI::Settings::SettingsView& v) {
            // The choices' names are their buttons' captions ("Caption").
            EXPECT_TRUE(v.notationText && v.notationText->gameObject().IsChildOf(v.notationButton->gameObject()));
            // A caption is tested by its place under its button rather than through the field
            // list, because its object is not named after the member.
            EXPECT_TRUE(v.textSizeText && v.textSizeText->gameObject().IsChildOf(v.textSizeButton->gameObject()));
            Fields fields{FIELD(v, musicToggle),    FIELD(v, exitButton),     FIELD(v, exportButton),
                          FIELD(v, importButton),   FIELD(v, copyButton),     FIELD(v, pasteButton),
                          FIELD(v, saveNote),       FIELD(v, notationButton), FIELD(v, notationSample),
                          FIELD(v, textSizeButton), FIELD(v, confirmToggle),  FIELD(v, statisticsButton)};
            // Both volumes have members of the same four names, so the tree holds two objects
            // called down, two called up, and so on. The check proves that each is wired to an
            // object of that name, not that it belongs to the right volume.
            for (const auto* volume : {&v.effectsVolume, &v.musicVolume})
                fields.insert(fields.end(), {FIELD(*volume, down), FIELD(*volume, up), FIELD(*volume, bar),
                                             FIELD(*volume, value)});
            return fields;
        }),
        Expect<UI::ConfirmDialog>([](UI::ConfirmDialog& d) {
            EXPECT_TRUE(d.confirmCaption && d.confirmCaption->gameObject().IsChildOf(d.confirmButton->gameObject()));
            return Fields{FIELD(d, question), FIELD(d, confirmButton), FIELD(d, cancelButton)};
        }),
        Expect<UI::KeyboardControls>([](UI::KeyboardControls& k) {
            EXPECT_FALSE(k.focusRing->gameObject().activeSelf()) << "no focus until a key moves it";
            // The entry is written by hand because the object is called FocusRing while the member
            // is focusRing; the macro would ask for the member's spelling.
            return Fields{Field{"FocusRing", k.focusRing}};
        }),
        Expect<UI::StatisticsView>([](UI::StatisticsView& v) {
            // This member is an object, not a component, so it cannot go into the field list and
            // is checked here for its place in the tree.
            EXPECT_TRUE(v.lines && v.lines->IsChildOf(v.gameObject()));
            // The line and heading makers make texts under their parent.
            EXPECT_TRUE(v.lineTemplate && v.headingTemplate && v.lines);
            // Both makers are run once with made-up names under the view's own lines, which shows
            // that they return texts in the right place and not merely that they are set.
            const UI::StatisticsView::Line line = v.lineTemplate(*v.lines, "Stat_Test");
            EXPECT_TRUE(line.label && line.value && line.label->gameObject().IsChildOf(*v.lines));
            EXPECT_TRUE(v.headingTemplate(*v.lines, "Heading", "Each").gameObject().IsChildOf(*v.lines));
            return Fields{FIELD(v, countingNote), FIELD(v, closeButton)};
        }),
        Expect<UI::IdleIncomeDialog>([](UI::IdleIncomeDialog& d) {
            return Fields{FIELD(d, idleDescription), FIELD(d, idleIncomes), FIELD(d, acceptButton)};
        }),
        Expect<Core::StoryHandler>([](Core::StoryHandler& s) {
            return Fields{FIELD(s, _NextStoryButton), FIELD(s, storyImage), FIELD(s, storyDescription),
                          FIELD(s, hintHandle), FIELD(s, newStoryParticles)};
        }),
        Expect<UI::AlbumButton>([](UI::AlbumButton& a) { return Fields{FIELD(a, openAlbumButton)}; }),
        // The book and the zoom view live in the window's template: their fields are checked with it.
        Expect<UI::Story::StoryAlbumView>([](UI::Story::StoryAlbumView& v) {
            Fields fields{FIELD(v, _GoBackButton), FIELD(v, _AlbumPickerPivot), FIELD(v, _ForestList),
                          FIELD(v, _StoriesList)};
            // The nested fields are added only when the pointer is set. If it is null they are
            // left out, and the _StoriesList entry already in the list reports it without the test
            // reading through a null pointer. The zoom view below is handled the same way.
            if (UI::Story::AlbumStoryList* book = v._StoriesList) {
                fields.insert(fields.end(), {FIELD(*book, _AlbumItemParent), FIELD(*book, _ZoomView),
                                             FIELD(*book, _TurnPageRight), FIELD(*book, _TurnPageLeft),
                                             FIELD(*book, _PageNumber)});
                // The book points back to its window, and this must be the very view that holds
                // it. It is compared here because the window is the root and does not bear the
                // member's name.
                EXPECT_EQ(book->_StoryView, &v);
                if (UI::Story::AlbumZoom* zoom = book->_ZoomView)
                    fields.insert(fields.end(), {FIELD(*zoom, _StoryText), FIELD(*zoom, _LeftButton),
                                                 FIELD(*zoom, _RightButton), FIELD(*zoom, _ZoomImage)});
            }
            return fields;
        }),
        Expect<UI::Story::AlbumPicker>([](UI::Story::AlbumPicker& p) {
            // Comparing with the component found on the picker's own object rules out a layout
            // element that belongs to one of its children.
            EXPECT_EQ(p._LayoutElement, p.GetComponent<Engine::LayoutElement>())
                << "the card's own layout element";
            return Fields{FIELD(p, _ForestImage), FIELD(p, _MainButton), FIELD(p, _ForestName),
                          FIELD(p, _NameBackground), FIELD(p, _LockImage)};
        }),
        Expect<UI::Story::AlbumItem>([](UI::Story::AlbumItem& i) {
            return Fields{FIELD(i, _StoryImage), FIELD(i, _ItemButton)};
        }),
        Expect<Controllers::ResetController>(),
        Expect<UI::Reset::ResetView>(
            [](UI::Reset::ResetView& v) {
                return Fields{FIELD(v, _ForestPickerContent),     FIELD(v, _UpgradePickerContent),
                              FIELD(v, _SummaryButton),           FIELD(v, _SelectedForestText),
                              FIELD(v, _ResetPointsText),         FIELD(v, _ChosenForestSummaryText),
                              FIELD(v, _ChosenForestSummaryImage), FIELD(v, _ConfirmResetButton),
                              FIELD(v, _TimeSpentInForestText),   FIELD(v, _PointsAwardText)};
            },
            [](UI::Reset::ResetView& v) {
                // The four screens in their order, only the one shown active (the view shows the first).
                const char* names[] = {"EntryScreen", "UpgradeScreen", "ForestScreen", "SummaryScreen"};
                // The loop runs to the size of _Screens and reads names and _StepMarks at the same
                // index, so the three must stay equally long and in the same order.
                for (std::size_t i = 0; i < v._Screens.size(); ++i) {
                    ASSERT_NE(v._Screens[i], nullptr) << names[i];
                    EXPECT_EQ(v._Screens[i]->name(), names[i]);
                    EXPECT_TRUE(v._Screens[i]->IsChildOf(v.gameObject()));
                    // The template leaves even the first screen switched off; showing it is the
                    // view's work at run time. This reads the object's own flag, which is what the
                    // template sets.
                    EXPECT_FALSE(v._Screens[i]->activeSelf()) << names[i];
                    ASSERT_NE(v._StepMarks[i], nullptr) << names[i];
                    EXPECT_TRUE(v._StepMarks[i]->IsChildOf(v.gameObject()));
                }
            }),
        Expect<UI::Reset::ForestPicker>([](UI::Reset::ForestPicker& p) {
            return Fields{FIELD(p, _ForestName), FIELD(p, _ForestDetailedInformations), FIELD(p, _ForestImage),
                          FIELD(p, _MainButton), FIELD(p, _SelectionFrame)};
        }),
        Expect<UI::Reset::UpgradePicker>([](UI::Reset::UpgradePicker& p) {
            // The slots are a list of images with no member name of their own, so only their
            // presence and their place below the picker are checked.
            for (const Engine::Image* slot : p._ForestsInUpgradeList) {
                EXPECT_TRUE(slot && slot->gameObject().IsChildOf(p.gameObject()));
            }
            return Fields{FIELD(p, _Cost),         FIELD(p, _ResourceCount), FIELD(p, _Title),
                          FIELD(p, _Description),  FIELD(p, _ResourceName),  FIELD(p, _UpgradeButton),
                          FIELD(p, _allText)};
        }),
        Expect<UI::MainPanelController>(),
        Expect<UI::GeneratorsListView>([](UI::GeneratorsListView& l) {
            // The canvas group belongs to the root, so it is given with ROOT_FIELD; with FIELD the
            // check would ask for an object named _CanvasGroup.
            return Fields{FIELD(l, GeneratorListContent), ROOT_FIELD(l, _CanvasGroup), FIELD(l, _NewGeneratorHighlight)};
        }),
        Expect<UI::LocationsToggler>([](UI::LocationsToggler& t) { return Fields{FIELD(t, listContent)}; }),
        Expect<UI::FilterPanelView>([](UI::FilterPanelView& f) { return Fields{FIELD(f, _ListContent)}; }),
        Expect<UI::BuyCountButton>([](UI::BuyCountButton& b) {
            return Fields{ROOT_FIELD(b, _MainButton), FIELD(b, _Count)};
        }),
        Expect<UI::GeneratorPanel>([](UI::GeneratorPanel& p) {
            // The cost slot is a maker, not an object of the tree: it makes a slot holding a text.
            EXPECT_TRUE(p.costSlotTemplate && p.costSlotTemplate(p.gameObject()).GetComponentInChildren<Engine::Text>(true));
            return Fields{FIELD(p, title),         FIELD(p, description),   FIELD(p, timeLeft),
                          FIELD(p, countLable),    FIELD(p, actionButton),  FIELD(p, progress),
                          FIELD(p, costPanel),     FIELD(p, resourceImage), FIELD(p, imageFrame),
                          FIELD(p, backgroundImage)};
        }),
        Expect<UI::LocationButton>([](UI::LocationButton& b) {
            return Fields{ROOT_FIELD(b, _MainButton), FIELD(b, _Selection), FIELD(b, _Icon)};
        }),
        Expect<UI::FilterButton>([](UI::FilterButton& b) {
            return Fields{ROOT_FIELD(b, _MainButton), FIELD(b, _TextLabel), FIELD(b, selectedImage)};
        }),
        Expect<UI::ForestHealthController>([](UI::ForestHealthController& p) {
            return Fields{FIELD(p, forestHealthDescription), FIELD(p, forestHealthSlider), FIELD(p, exploreButton),
                          FIELD(p, tasksList),               FIELD(p, percentValue),       FIELD(p, exploreText),
                          FIELD(p, checkStoryResult)};
        }),
        Expect<UI::TravelPanel>([](UI::TravelPanel& p) {
            return Fields{FIELD(p, _ListContent), ROOT_FIELD(p, _CanvasSettings), FIELD(p, _TravelButton),
                          FIELD(p, _TravelDescription)};
        }),
        Expect<UI::TravelNeedButton>([](UI::TravelNeedButton& b) {
            // Two components of the same root are wired here, the button and the fitter. Both must
            // be the root's own, while the other fields are separate objects below it.
            return Fields{ROOT_FIELD(b, _MainButton),   ROOT_FIELD(b, _Fitter),    FIELD(b, _ResourceName),
                          FIELD(b, _ResourceAmount),    FIELD(b, _Description),    FIELD(b, _UnlockedLabel),
                          FIELD(b, _RequireCountLabel)};
        }),
        Expect<UI::GeneratorIncomesPanel>([](UI::GeneratorIncomesPanel& p) {
            // The two arrows are only required to be set. They are not listed as fields, so
            // neither a place in the tree nor a name is asked of them.
            EXPECT_NE(p._ArrowDown, nullptr);
            EXPECT_NE(p._ArrowUp, nullptr);
            return Fields{FIELD(p, _ResourceIcon), FIELD(p, _ArrowImg),         FIELD(p, _Income),
                          FIELD(p, _ResourceName), FIELD(p, _TotalBonusAmount), FIELD(p, productionList),
                          FIELD(p, mainButton)};
        }),
        Expect<UI::WispKnowledgeList>([](UI::WispKnowledgeList& l) {
            EXPECT_FALSE(l.ShowUnlocked);
            EXPECT_NE(l.gameObject().GetComponent<Engine::CanvasGroup>(), nullptr);
            // The button's words must match the starting state: ShowUnlocked is false, so the text
            // offers to show the unlocked ones.
            EXPECT_EQ(l._BtnText->text(), UI::WispKnowledgeList::ShowUnlockedLabel);
            return Fields{FIELD(l, _ListContent), FIELD(l, _BtnText), FIELD(l, _EmptyWispInfo)};
        }),
        Expect<UI::WispKnowledgePanel>([](UI::WispKnowledgePanel& p) {
            EXPECT_TRUE(p.costSlotTemplate && p.costSlotTemplate(p.gameObject()).GetComponentInChildren<Engine::Text>(true));
            // Like the arrows of the incomes panel, these three are tested for being set and
            // nothing more.
            EXPECT_TRUE(p._WispLock && p._WispPlus && p._WispBought);
            return Fields{FIELD(p, title),         FIELD(p, description), FIELD(p, actionButton),
                          FIELD(p, costPanel),     FIELD(p, resourceImage), FIELD(p, bonuseImage),
                          FIELD(p, backgroundImage)};
        }),
        Expect<Core::BonusWisp>(),
        Expect<UI::WispRewardWindow>([](UI::WispRewardWindow& w) {
            // The shortcut is a component of another class inside this window, so it is searched
            // for in the tree instead of being read from a member of the window.
            const auto* shortcut = w.gameObject().GetComponentInChildren<UI::WispsButton>(true);
            EXPECT_NE(shortcut, nullptr);
            Fields fields{FIELD(w, _Confirm)};
            // The expectation above does not stop the check, so the pointer is tested again before
            // its field is read. Without a shortcut the window's own button is still checked.
            if (shortcut) fields.push_back(FIELD(*shortcut, wispsButton));
            return fields;
        }),
        Expect<UI::TaskPanelController>([](UI::TaskPanelController& t) {
            return Fields{FIELD(t, taskProgress), FIELD(t, taskDescription)};
        }),
        Expect<UI::SummaryController>([](UI::SummaryController& s) { return Fields{FIELD(s, _ListContent)}; }),
    };
}

} // namespace

TEST(Templates, EveryTemplateBuildsItsClassOnItsRootWithEveryFieldWired) {
    Engine::TemplateRegistry registry;
    // Registration is given the function that turns a type's name into a path, while the table
    // starts from the type itself. The two must agree for any row to be found.
    Templates::RegisterGameTemplates(registry, Utility::TemplatePathFromTypeName);
    Engine::AssetStore assets;
    Art::RegisterGameArt(assets);
    // The scene receives the address of the asset store, which is declared before it and so
    // outlives it. No font library is passed.
    Engine::Scene scene("Templates", Engine::SceneServices{nullptr, &assets, nullptr, {}});
    // Built asleep, as the container builds them, so nothing runs before it is injected.
    Engine::GameObject& holder = scene.CreateObject("holder");
    // This comes before the first Instantiate, so no template is ever placed under a parent that
    // is awake.
    holder.SetActive(false);

    const std::map<std::string, Check> expected = Expected();
    const std::vector<std::string> paths = registry.Paths();
    // The loop below walks the registered paths only, so a row without a template would go
    // unnoticed there. The count catches it, while a template without a row is caught by the
    // lookup.
    EXPECT_EQ(paths.size(), expected.size());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto check = expected.find(path);
        // Unlike the assertions inside the checks, this one stands in the test's own body: a
        // missing row ends the test, and the templates after it are not built.
        ASSERT_NE(check, expected.end()) << "no row for " << path;
        Engine::GameObject& root = registry.Instantiate(path, scene, &holder);
        // The root is named after the last part of its path: "A/B/Card" gives "Card". For a path
        // without a slash, rfind returns npos, adding 1 wraps to 0, and the whole path is
        // expected.
        EXPECT_EQ(root.name(), path.substr(path.rfind('/') + 1));
        check->second(root);
    }
}

TEST(Templates, TheGameSceneDrawsTheControllersOverTheBackgroundAndTheTouchEffectOverAll) {
    {
        // The game lives in an inner block so that it is destroyed before the listeners are
        // counted at the end of the test.
        Testing::TestGame game;
        game.Boot();
        Engine::Scene& scene = *game.app.ActiveScene();
        Engine::GameObject* canvas = scene.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->GetComponent<Engine::Canvas>(), nullptr);
        EXPECT_EQ(static_cast<Engine::RectTransform&>(canvas->transform()).WorldRect(),
                  (Engine::Rect{0, 0, 1080, 1920}));
        Engine::GameObject* root = scene.Find("Canvas/Root");
        ASSERT_NE(root, nullptr);
        // The binder's Root must be this very transform, since the single instances checked below
        // are looked up under it.
        EXPECT_EQ(&root->transform(),
                  game.app.ActiveScene()->Find("CompositionRoot")->GetComponent<DependencyBinder>()->Root);
        EXPECT_EQ(static_cast<Engine::RectTransform&>(root->transform()).WorldRect(),
                  (Engine::Rect{0, 0, 1080, 1920}));
        // Siblings are drawn in index order, so a higher index lies on top: Root over the
        // background.
        EXPECT_GT(root->GetSiblingIndex(), scene.Find("Canvas/Background")->GetSiblingIndex());
        // The last child has the index childCount - 1, for example 3 of 4 children, so nothing on
        // the canvas is drawn after the touch effect.
        EXPECT_EQ(scene.Find("Canvas/TouchParticles")->GetSiblingIndex(), canvas->childCount() - 1);
        EXPECT_EQ(canvas->GetComponent<UI::TouchHandler>()->touchParticles,
                  scene.Find("Canvas/TouchParticles")->GetComponent<Engine::ParticleSystem>());

        // The single instances from templates, under Root by their class names.
        EXPECT_EQ(&game.Get<Core::SpritesManager>().gameObject(), scene.Find("Canvas/Root/SpritesManager"));
        // Comparing addresses proves that the instance the container hands out is the object in
        // the scene, not a second one made from the same template.
        EXPECT_EQ(&game.Get<UI::PopUpController>().gameObject(), scene.Find("Canvas/Root/PopUpController"));
        EXPECT_EQ(&game.Get<Core::SoundsManager>().gameObject(), scene.Find("Canvas/Root/SoundsManager"));
        EXPECT_EQ(&game.Get<UI::ResourcesPanel>().gameObject(), scene.Find("Canvas/Root/ResourcesPanel"));
        EXPECT_EQ(&game.Get<UI::GainHintPool>().gameObject(), scene.Find("Canvas/Root/GainHintPool"));
        EXPECT_EQ(&game.Get<Core::StoryHandler>().gameObject(), scene.Find("Canvas/Root/StoryHandler"));
        // The game quits while its scene still exists, and the block's end then destroys it.
        game.app.Quit();
    }
    // Static events outlive a game, so a listener left on one would still be there for the next
    // game started in the same process.
    Testing::ExpectNoStaticListeners();
}
