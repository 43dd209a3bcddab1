/*
 * Drives a SceneLoader through two registered scenes and compares one shared list of events with
 * the exact order expected. The functions given to Register fill a new scene and return something
 * for it to hold, which may be null. The first scene's probe asks for the second from Start, and
 * the change is made later in that same RunFrame.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Verdalune::Engine;

namespace {

// Probes, Contents and the Game builder write to this one list, so their order relative to each
// other can be checked.
std::vector<std::string> journal;

// Writes down its lifecycle; asks for the next scene on its first frame when told one.
struct Probe : Component {
    // Must be set whenever next is not empty, because Start uses it without a check.
    SceneLoader* scenes = nullptr;
    std::string next;
    void Start() override {
        journal.push_back(scene().name() + ".Start");
        if (!next.empty()) {
            scenes->LoadScene(next);
            // Shows that LoadScene returned with the asking scene still alive.
            journal.push_back(scene().name() + " still runs");
        }
    }
    void OnDisable() override { journal.push_back(scene().name() + ".OnDisable"); }
};

// Stands for what a scene keeps beside its objects (a container).
struct Contents {
    std::string name;
    ~Contents() { journal.push_back(name + " contents let go"); }
};

} // namespace

TEST(SceneLoader, LoadsByNameAfterTheFrameThatAskedAndTearsTheOldSceneDownFirst) {
    journal.clear();
    SceneServices services;
    services.defaultSpriteAtlas = "icons";
    SceneLoader scenes(services);
    scenes.Register("Loading", [&](Scene& scene) -> std::shared_ptr<void> {
        Probe& p = scene.CreateObject("Loader").AddComponent<Probe>();
        p.scenes = &scenes;
        p.next = "Game";
        auto contents = std::make_shared<Contents>();
        contents->name = "Loading";
        return contents;
    });
    scenes.Register("Game", [&](Scene& scene) -> std::shared_ptr<void> {
        journal.push_back("Game built, lent atlas " + scene.services().defaultSpriteAtlas);
        scene.CreateObject("Player").AddComponent<Probe>();
        return nullptr;
    });
    // A name can be registered once; a second attempt throws.
    EXPECT_THROW(scenes.Register("Game", [](Scene&) { return std::shared_ptr<void>(); }), std::logic_error);
    {
        LogCapture log;
        EXPECT_FALSE(scenes.LoadScene("Missing"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
        EXPECT_EQ(scenes.ActiveScene(), nullptr);
    }

    ASSERT_TRUE(scenes.LoadScene("Loading"));
    ASSERT_NE(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->name(), "Loading");
    // This frame starts Loading, tears it down and builds Game. Game's own Start waits for the
    // next frame.
    scenes.RunFrame(0);
    EXPECT_EQ(scenes.ActiveScene()->name(), "Game");
    scenes.RunFrame(0);
    scenes.Unload();
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Loading.Start", "Loading still runs", "Loading.OnDisable",
                                                 "Loading contents let go", "Game built, lent atlas icons",
                                                 "Game.Start", "Game.OnDisable"}));
}
