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
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "templates/GameTemplates.h"
#include "ui/GainHintPool.h"
#include "ui/Hint/HintPopUp.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/PopUpController.h"
#include "ui/ResourceSlot.h"
#include "ui/ResourcesPanel.h"
#include "ui/Settings/SettingsView.h"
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

// One template field: wired to an object of the template's own tree that carries the field's name.
struct Field {
    std::string name;
    const Engine::Component* component;
};
#define FIELD(object, field)                                                                                 \
    Field {                                                                                                  \
#field, (object).field                                                                               \
    }

using Fields = std::vector<Field>;
using Check = std::function<void(Engine::GameObject& root)>;

// The class a template builds, the fields it wires, and anything else it must set.
template <class T>
std::pair<std::string, Check> Expect(std::function<Fields(T&)> fields = {},
                                     std::function<void(T&)> more = {}) {
    const std::string path = Utility::PrefabPathFromType<T>();
    return {path, [path, fields, more](Engine::GameObject& root) {
                T* component = root.GetComponent<T>();
                ASSERT_NE(component, nullptr) << path << " has no " << T::TypeName << " on its root";
                if (more) more(*component);
                if (!fields) return;
                for (const Field& f : fields(*component)) {
                    ASSERT_NE(f.component, nullptr) << path << ": " << f.name << " is not wired";
                    EXPECT_TRUE(f.component->gameObject().IsChildOf(root)) << path << ": " << f.name;
                    EXPECT_EQ(f.component->gameObject().name(), f.name) << path;
                }
            }};
}

// Every template of the game, with what it must carry. A new template adds its row here.
std::map<std::string, Check> Expected() {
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
                                     ASSERT_TRUE(pool.gainHintPrefab);
                                     Engine::Text& text = pool.gainHintPrefab(pool.gameObject());
                                     EXPECT_EQ(text.gameObject().parent(), &pool.gameObject());
                                     EXPECT_EQ(text.gameObject().name(), "GainHint");
                                     EXPECT_FALSE(text.gameObject().activeSelf());
                                 }),
        Expect<UI::SettingsButton>([](UI::SettingsButton& b) { return Fields{FIELD(b, settingsButton)}; }),
        Expect<UI::Settings::SettingsView>([](UI::Settings::SettingsView& v) {
            return Fields{FIELD(v, musicToggle), FIELD(v, exitButton)};
        }),
        Expect<UI::IdleIncomeDialog>([](UI::IdleIncomeDialog& d) {
            return Fields{FIELD(d, idleDescription), FIELD(d, idleIncomes), FIELD(d, acceptButton)};
        }),
    };
}

} // namespace

TEST(Templates, EveryTemplateBuildsItsClassOnItsRootWithEveryFieldWired) {
    Engine::TemplateRegistry registry;
    Templates::RegisterGameTemplates(registry, Utility::PrefabPathFromTypeName);
    Engine::AssetStore assets;
    Art::RegisterGameArt(assets);
    Engine::Scene scene("Templates", Engine::SceneServices{nullptr, &assets, nullptr, {}});
    // Built asleep, as the container builds them, so nothing runs before it is injected.
    Engine::GameObject& holder = scene.CreateObject("holder");
    holder.SetActive(false);

    const std::map<std::string, Check> expected = Expected();
    const std::vector<std::string> paths = registry.Paths();
    EXPECT_EQ(paths.size(), expected.size());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto check = expected.find(path);
        ASSERT_NE(check, expected.end()) << "no row for " << path;
        Engine::GameObject& root = registry.Instantiate(path, scene, &holder);
        EXPECT_EQ(root.name(), path.substr(path.rfind('/') + 1));
        check->second(root);
    }
}

TEST(Templates, TheGameSceneDrawsTheControllersOverTheBackgroundAndTheTouchEffectOverAll) {
    {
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
        EXPECT_EQ(&root->transform(),
                  game.app.ActiveScene()->Find("CompositionRoot")->GetComponent<DependencyBinder>()->Root);
        EXPECT_EQ(static_cast<Engine::RectTransform&>(root->transform()).WorldRect(),
                  (Engine::Rect{0, 0, 1080, 1920}));
        EXPECT_GT(root->GetSiblingIndex(), scene.Find("Canvas/Background")->GetSiblingIndex());
        EXPECT_EQ(scene.Find("Canvas/TouchParticles")->GetSiblingIndex(), canvas->childCount() - 1);
        EXPECT_EQ(canvas->GetComponent<UI::TouchHandler>()->touchParticles,
                  scene.Find("Canvas/TouchParticles")->GetComponent<Engine::ParticleSystem>());

        // The single instances from templates, under Root by their class names.
        EXPECT_EQ(&game.Get<Core::SpritesManager>().gameObject(), scene.Find("Canvas/Root/SpritesManager"));
        EXPECT_EQ(&game.Get<UI::PopUpController>().gameObject(), scene.Find("Canvas/Root/PopUpController"));
        EXPECT_EQ(&game.Get<Core::SoundsManager>().gameObject(), scene.Find("Canvas/Root/SoundsManager"));
        EXPECT_EQ(&game.Get<UI::ResourcesPanel>().gameObject(), scene.Find("Canvas/Root/ResourcesPanel"));
        EXPECT_EQ(&game.Get<UI::GainHintPool>().gameObject(), scene.Find("Canvas/Root/GainHintPool"));
        game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}
