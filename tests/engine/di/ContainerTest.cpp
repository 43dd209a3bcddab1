/*
 * Builds a small graph of components through the container and checks what gets built, in what
 * order and with which references filled. Bindings are declared first, installing them builds the
 * eager singles and fills the scene's own components, and the rest is made on request through
 * Resolve or a factory's Create. The components append to one shared journal as they wake and are
 * injected, so a whole install can be compared with an expected sequence.
 */
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Verdalune::Engine;

namespace {

// Global to all tests here, so the fixture clears it before each one; otherwise entries of an
// earlier test would come first in the comparison.
std::vector<std::string> journal;

struct Store : Component {
    static constexpr std::string_view TypeName = "Test.Core.Store";
    void Awake() override { journal.push_back("Store.Awake"); }
    void WhenInjected() { journal.push_back("Store.WhenInjected"); }
};

struct Hints : Component { // built on first use only
    static constexpr std::string_view TypeName = "Test.Hints";
    void Awake() override { journal.push_back("Hints.Awake"); }
};

struct Board;

// Handler and Board need each other. Handler takes its store through Inject, before Awake, and the
// board through WhenInjected, after it, which is why the board is still null in Awake.
struct Handler : Component {
    static constexpr std::string_view TypeName = "Test.Core.Handler";
    Store* store = nullptr; // a marked field
    Board* board = nullptr; // handed to the injection method
    void Inject(Injector& in) override { in(store); }
    void Awake() override {
        journal.push_back(std::string("Handler.Awake store=") + (store ? "set" : "null") +
                          " board=" + (board ? "set" : "null"));
    }
    void WhenInjected(Board& b) {
        board = &b;
        journal.push_back("Handler.WhenInjected");
    }
};

// Has no binding of its own: its field is filled because it sits in the hierarchy that the board's
// template builds.
struct Badge : Component { // inside the board's template, with a field of its own
    Store* store = nullptr;
    void Inject(Injector& in) override { in(store); }
};

struct Board : Component {
    static constexpr std::string_view TypeName = "Test.UI.Board";
    Handler* handler = nullptr;
    Hints* hints = nullptr;
    void Inject(Injector& in) override {
        in(handler);
        // Written after the handler field is requested, so the entry marks the point where the
        // board's marked fields are done.
        journal.push_back("Board.Inject");
    }
    void Awake() override {
        journal.push_back(std::string("Board.Awake handler=") + (handler ? "set" : "null"));
    }
    // Takes a pointer where Handler takes a reference. Nothing else asks for Hints during the
    // install, so this parameter is what gets it built.
    void WhenInjected(Hints* h) { hints = h; }
};

struct Row : Component {
    static constexpr std::string_view TypeName = "Test.UI.Row";
    // The types after Row are the arguments of Create, in order. They match the leading parameters
    // of WhenCreated, and the container supplies the rest: Create("Water", 3) gives l = "Water", n
    // = 3 and s = the bound Store.
    class Factory : public PlaceholderFactory<Row, std::string, int> {};
    std::string label;
    int count = 0;
    Store* store = nullptr;
    // Keeps the label as Awake saw it; it would stay empty if Awake ran before WhenCreated.
    std::string labelAtAwake;
    void Awake() override { labelAtAwake = label; }
    void WhenCreated(std::string l, int n, Store& s) {
        label = std::move(l);
        count = n;
        store = &s;
    }
};

struct Worker : Component {
    static constexpr std::string_view TypeName = "Test.Core.Worker";
    class Factory : public PlaceholderFactory<Worker> {};
    Handler* handler = nullptr;
    void Inject(Injector& in) override { in(handler); }
};

struct SceneUser : Component { // lives in the scene, no binding builds it
    Row::Factory* rows = nullptr;
    void Inject(Injector& in) override { in(rows); }
};

// The journal test expects Store, Handler, Board, the order of the NonLazy lines here. Root has to
// be set before Install, since the board's binding reads it.
struct Binder : Installer {
    Transform* Root = nullptr;
    void InstallBindings() override {
        container().Bind<Store>().FromNewComponentOn(gameObject()).NonLazy();
        container().Bind<Handler>().FromNewComponentOn(gameObject()).NonLazy();
        container().Bind<Hints>().FromNewComponentOn(gameObject());
        container().Bind<Board>().FromTemplate("Templates/UI/Board").UnderTransform(Root).NonLazy();
        // No parent is given, so a created row has none.
        container().BindFactory<Row::Factory>().FromTemplate("Templates/UI/Row");
        container().BindFactory<Worker::Factory>().FromNewObject();
    }
};

// The members depend on their order: the container is built from the scene and the templates, the
// composition object from the scene, and the binder from that object.
class ContainerTest : public ::testing::Test {
protected:
    ContainerTest() {
        journal.clear();
        // The body runs after the members are built, so the registry and the binder can be used
        // here. The lambdas run later, when a template is wanted.
        templates.Register("Templates/UI/Board", [](GameObject& root) {
            root.AddComponent<Board>();
            scene_of(root).CreateObject("Badge", &root).AddComponent<Badge>();
        });
        templates.Register("Templates/UI/Row", [](GameObject& root) { root.AddComponent<Row>(); });
        binder.Root = &scene.CreateObject("Root").transform();
    }
    static Scene& scene_of(GameObject& o) { return o.scene(); }

    Scene scene;
    TemplateRegistry templates;
    Container container{scene, templates};
    GameObject& composition = scene.CreateObject("Composition");
    Binder& binder = composition.AddComponent<Binder>();
};

TEST_F(ContainerTest, EagerSinglesExistBeforeAnyIsInjectedAndWakeWithTheirFieldsFilled) {
    // Added before the install, so the install has to find a component already in the scene and
    // fill its factory field.
    SceneUser& user = scene.CreateObject("User").AddComponent<SceneUser>();
    container.Install(binder);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "Store.Awake",                 // a new component wakes at its turn
                           "Store.WhenInjected",
                           "Handler.Awake store=set board=null", // its marked fields are filled first
                           "Handler.WhenInjected",        // gets the board built but not yet injected
                           "Board.Inject",
                           "Hints.Awake",                 // first asked for by the board
                           "Board.Awake handler=set",     // a template wakes after its injection
                       }));
    auto* handler = container.Resolve<Handler>();
    auto* board = container.Resolve<Board>();
    EXPECT_EQ(handler->board, board);
    EXPECT_EQ(board->handler, handler);
    EXPECT_EQ(handler->store, composition.GetComponent<Store>());
    EXPECT_EQ(board->hints, composition.GetComponent<Hints>());
    EXPECT_EQ(board->gameObject().parent(), &binder.Root->gameObject());
    EXPECT_EQ(scene.Find("Root/Board/Badge")->GetComponent<Badge>()->store, handler->store);
    EXPECT_EQ(user.rows, container.Resolve<Row::Factory>());
    EXPECT_TRUE(board->gameObject().activeInHierarchy());
    EXPECT_EQ(scene.Find("[templates]")->childCount(), 0u);
}

TEST_F(ContainerTest, LazySingleIsBuiltOnFirstUseOnly) {
    // A second container over the same scene and templates. The fixture's binder is not installed
    // here, so the composition object starts without a Store or Hints.
    Container lazy(scene, templates);
    lazy.Bind<Store>().FromNewComponentOn(composition);
    lazy.Bind<Hints>().FromNewComponentOn(composition);
    lazy.ResolveEagers();
    EXPECT_FALSE(lazy.IsBuilt<Hints>());
    EXPECT_EQ(composition.GetComponent<Hints>(), nullptr);
    Hints* h = lazy.Resolve<Hints>();
    EXPECT_EQ(h, composition.GetComponent<Hints>());
    EXPECT_EQ(lazy.Resolve<Hints>(), h);
    // Guards against a second component being added to the object by the repeated Resolve.
    EXPECT_EQ(composition.GetComponents<Hints>().size(), 1u);
}

TEST_F(ContainerTest, FactoryArgumentsReachTheInjectionMethodBeforeAwake) {
    container.Install(binder);
    Row* row = container.Resolve<Row::Factory>()->Create("Water", 3);
    EXPECT_EQ(row->label, "Water");
    EXPECT_EQ(row->count, 3);
    EXPECT_EQ(row->store, container.Resolve<Store>());
    EXPECT_EQ(row->labelAtAwake, "Water");
    EXPECT_EQ(row->gameObject().parent(), nullptr); // the caller places it
    EXPECT_TRUE(row->gameObject().activeInHierarchy());
    // A factory makes a new object on each call, unlike Resolve, which returns the same single.
    Row* second = container.Resolve<Row::Factory>()->Create("Root", 1);
    EXPECT_NE(second, row);

    Worker* worker = container.Resolve<Worker::Factory>()->Create();
    EXPECT_EQ(worker->gameObject().name(), "Test.Core.Worker");
    EXPECT_EQ(worker->gameObject().Components().size(), 2u); // a bare object: its transform and the worker
    EXPECT_EQ(worker->handler, container.Resolve<Handler>());
}

TEST_F(ContainerTest, MistakesInTheBindingsAreClearErrors) {
    container.Bind<Store>().FromNewComponentOn(composition);
    // A type bound twice fails at once in Bind, while the template mistakes below show up in
    // Resolve.
    EXPECT_THROW(container.Bind<Store>(), std::logic_error);
    // Caught by hand because the message matters: it must name the type that has no binding.
    try {
        container.Resolve<Hints>();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Test.Hints"), std::string::npos);
    }
    container.Bind<Board>().FromTemplate("Templates/UI/Missing");
    EXPECT_THROW(container.Resolve<Board>(), std::runtime_error);
    container.Bind<Handler>().FromTemplate("Templates/UI/Row"); // has a Row, not a Handler
    EXPECT_THROW(container.Resolve<Handler>(), std::logic_error);
    // The fixture has registered this path already, and a second registration must not replace the
    // first.
    EXPECT_THROW(templates.Register("Templates/UI/Row", [](GameObject&) {}), std::logic_error);
}

} // namespace
