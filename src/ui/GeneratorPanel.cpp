/*
 * Draws one row of the generator list and turns taps and holds on its button into purchases.
 * SetupGenerator ties the row to a handler and builds its price slots; after that, balance, buy
 * count and notation events, heard while the row is enabled, lead through UpdateCosts and
 * UpdateOutput to the texts. UpdateCosts stores amounts in costSlots, UpdateCanBuy compares them
 * with the balances, and the outcome moves the generator between Default and CanBuy, which sets
 * the colours. Clicks and held repeats meet in Purchase. WhenCreated has to run before
 * SetupGenerator, which reads through its pointers unchecked.
 */
#include "ui/GeneratorPanel.h"

#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "model/Calculations.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "utils/NumberText.h"
#include "model/Production.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/ConfirmDialog.h"
#include "ui/HintsController.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Verdalune::UI {

using Model::Category;
using Model::ForestResources;
using Model::GeneratorState;

namespace {

// Cost texts: the icon a little larger than the amount, white, or dark when greyed.
constexpr float CostIconSize = 130, CostAmountSize = 110;
constexpr std::string_view CostIconColor = "#FFFFFF", GreyedIconColor = "#4C4C4C";

// Pads the digits without their sign, so 7 gives "07", -5 gives "-05" and 123 stays "123".
std::string TwoDigits(long long value) {
    const std::string digits = std::to_string(std::llabs(value));
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

// Reaching the amount exactly already counts: a limit of 5 is reached at a balance of 5. Without a
// limit the answer is false.
bool ReachedLimit(const Model::Generator& g, const Utils::ResourceDict& balances) {
    return g.Limit && balances[g.Limit->Resource] >= g.Limit->Amount;
}

} // namespace

void GeneratorPanel::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_HintsController);
    in(_Preferences);
    in(_PopUpController);
}

void GeneratorPanel::WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData,
                                 Core::SpritesManager& spritesManager) {
    _GameHandler = &gameHandler;
    _PersistData = &persistData;
    _SpritesManager = &spritesManager;
}

void GeneratorPanel::Awake() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform()))
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, static_cast<float>(DefaultHeight));
    if (actionButton) actionClicks = actionButton->onClick.Subscribe(this, &GeneratorPanel::ExecuteGeneratorAction);
}

void GeneratorPanel::OnEnable() {
    balanceChanges = Core::GameHandler::OnUpdateBalance.Subscribe(this, &GeneratorPanel::BalancesUpdated);
    buyCountChanges = Core::GameHandler::OnBuyCountChange.Subscribe(this, &GeneratorPanel::UpdateCosts);
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &GeneratorPanel::RewriteAmounts);
    // A row can be enabled before SetupGenerator has given it a handler; there is nothing to write
    // then, and SetupGenerator does the first write itself.
    if (GeneratorHandler()) {
        UpdateCosts();
        UpdateOutput();
    }
}

void GeneratorPanel::OnDisable() {
    balanceChanges.Reset();
    buyCountChanges.Reset();
    notationChanges.Reset();
}

// The new notation changes the wording but not the numbers, so the remembered count and prices
// would make UpdateCosts skip the rewrite. Clearing the shown flags forces it.
void GeneratorPanel::RewriteAmounts() {
    countShown = false;
    for (auto& [resource, slot] : costSlots) slot.shown = false;
    if (GeneratorHandler()) {
        UpdateCosts();
        UpdateOutput();
    }
}

// Null both without a handler and when the handler has no generator, so callers test this one
// result.
Model::Generator* GeneratorPanel::CurrentGenerator() const {
    const Core::GeneratorHandler* handler = GeneratorHandler();
    return handler ? handler->Generator() : nullptr;
}

double GeneratorPanel::Balance(ForestResources resource) const {
    return _PersistData->GameData.Resources[resource];
}

float GeneratorPanel::CostModifier(const Model::Generator& generator) const {
    const auto& forest = _PersistData->GameData.CurrentForest;
    const float modifier = forest ? forest->CostModifier[generator.Resource] : 0.0f;
    // A modifier of zero is read as none set and becomes 1, as it does without a current forest;
    // 0.5 stays 0.5.
    return modifier == 0.0f ? 1.0f : modifier;
}

void GeneratorPanel::SetupGenerator(Core::GeneratorHandler& handler) {
    // Stored first because UpdateCosts, UpdateOutput and UpdateGeneratorState below find the
    // generator through this handler.
    _GeneratorHandler = &handler;
    Model::Generator* g = handler.Generator();
    if (!g) return;
    const auto category = static_cast<std::size_t>(g->Category);

    if (resourceImage) resourceImage->SetSprite(_SpritesManager->BigResourceSprite(g->Resource));
    // Frames exist for the catalogue's categories only; any other keeps the template's.
    if (imageFrame && category < Core::Consts::CategoryColors.size())
        imageFrame->SetColor(Core::Consts::CategoryColors[category]);
    if (progress && progress->fillRect())
        if (auto* fill = progress->fillRect()->gameObject().GetComponent<Engine::Image>())
            fill->SetColor(Utils::Extensions::GetColor(g->Category));

    if (title) title->SetText(Utils::Extensions::Description(g->Resource));
    if (description) description->SetText(g->Description);
    gameObject().SetName(Utils::Extensions::Readable(g->Resource) + "Generator");

    if (costPanel) costPanel->gameObject().SetActive(!g->Costs.empty());
    if (countLable) countLable->gameObject().SetActive(!g->Clicker());
    if (owned) owned->gameObject().SetActive(!g->Clicker());

    if (!g->Costs.empty() && costPanel && costSlotTemplate) {
        // The slots must exist before UpdateCosts runs further down: it looks each one up by
        // resource and passes over a price line that has none.
        for (const Model::CostModel& cost : g->Costs)
            costSlots.Set(cost.Resource, CostPanelSlot::Create(costSlotTemplate, costPanel->gameObject(), cost.Resource));
        ChangeHeightByCostPanels(static_cast<int>(g->Costs.size()));
    }

    // Runs too short to follow show no bar, and no time left without it.
    if (g->Resource == ForestResources::Water || g->Resource == ForestResources::IonisedAir) {
        if (progress) progress->gameObject().SetActive(false);
        if (timeLeft) timeLeft->gameObject().SetActive(false);
    }

    UpdateCosts();
    UpdateOutput();
    // UpdateCosts colours the row only when it changes the state. This call covers the other
    // cases, such as a generator that is New and stays so.
    UpdateGeneratorState(g->State);

    if (g->Resource == ForestResources::Water && _HintsController) {
        // Its words say where to tap: the row's button.
        auto* button = actionButton ? dynamic_cast<Engine::RectTransform*>(&actionButton->transform()) : nullptr;
        _HintsController->ShowHint(transform(), HintsController::Hints::GetWater, Hint::HintPopUp::Direction::Up,
                                   button);
    }
}

// Always counted from DefaultHeight, not from the present height, so calling it again does not add
// up. With the defaults, 3 slots give 330 + 3 * 50 = 480.
void GeneratorPanel::ChangeHeightByCostPanels(int slots) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform()))
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                        static_cast<float>(DefaultHeight + slots * HieghtIncreasePerSlot));
}

// Finds how many units a press buys, then prices every line for that count. It ends in
// UpdateCanBuy for each line, so affordability and state are settled here too.
void GeneratorPanel::UpdateCosts() {
    Model::Generator* g = CurrentGenerator();
    if (!g || g->Costs.empty()) return;
    const float modifier = CostModifier(*g);
    const double owned = Balance(g->Resource);

    double count = 1;
    if (!g->Clicker()) {
        // The scarcest resource decides: starting from the largest double, each price line can
        // only lower the count. Lines allowing 8 and 5 units give 5.
        count = std::numeric_limits<double>::max();
        for (const Model::CostModel& cost : g->Costs)
            count = std::min(count, _GameHandler->GetBuyCount(cost, *g, modifier));
        // A limit leaves room only for the rest: with a limit of 10 and 7 owned, a count of 5
        // drops to 3.
        if (g->Limit && g->Limit->Amount > 0) count = std::min(count, g->Limit->Amount - owned);
    }

    if (countLable && (!countShown || count != shownCount)) {
        countShown = true;
        shownCount = count;
        // Exactly 1,000,000 still takes the plain form; the player's notation begins above it.
        // PurchaseQuestion uses the same threshold, so the question and the label agree.
        if (count > 1'000'000) {
            countLable->SetText("x" + Preferences::Amount(_Preferences, count));
        } else {
            countLable->SetText("x" + Utils::FixedText(count, 0, false));
        }
    }

    for (const Model::CostModel& cost : g->Costs) {
        CostPanelSlot* slot = costSlots.Find(cost.Resource);
        if (!slot) continue;
        const double amount = Calculations::CalculateCost(cost, owned, count, modifier);
        ShowPrice(*slot, amount, false);
        // Has to be stored before UpdateCanBuy below, which compares the balance with
        // slot->amount, and GreyOutCost, which writes that amount again.
        slot->amount = amount;
        slot->resource = cost.Resource;
        UpdateCanBuy(cost.Resource);
    }
}

void GeneratorPanel::ShowPrice(CostPanelSlot& slot, double amount, bool greyed) {
    // Balance events come often and mostly leave the prices as they were.
    if (!slot.costText || (slot.shown && slot.shownAmount == amount && slot.shownGreyed == greyed)) return;
    // The icon's colour is part of the text itself, so greying needs a new text even at the same
    // amount. That is why the greyed flag is remembered beside the amount. The amount's own colour
    // is set separately with SetColor.
    slot.costText->SetText(Preferences::IconAmount(_Preferences, slot.resource, amount, CostIconSize, CostAmountSize,
                                                   greyed ? GreyedIconColor : CostIconColor, " "));
    slot.shown = true;
    slot.shownAmount = amount;
    slot.shownGreyed = greyed;
}

void GeneratorPanel::UpdateOutput() {
    const Model::Generator* g = CurrentGenerator();
    if (!g) return;
    // Restarts the one-second wait in Update, whoever called, so a row refreshed by a balance
    // event is not refreshed again right after.
    sinceOutput = 0;
    const Model::GameData& data = _PersistData->GameData;
    if (owned && !g->Clicker()) {
        owned->SetText(Preferences::Amount(_Preferences, std::floor(Balance(g->Resource))) + "<size=80%> owned");
    }
    if (!output) return;
    // None owned yet: what one would make, the number a purchase is decided on.
    const bool none = !g->Clicker() && Balance(g->Resource) < 1;
    std::vector<Model::ResourceModel> lines;
    if (g->Clicker()) {
        lines = Model::Production::PerRun(data, *g);
    } else if (none) {
        lines = Model::Production::PerSecond(data, *g, 1);
    } else {
        lines = Model::Production::PerSecond(data, *g);
    }
    // What it makes, and the icons of what it uses up to make it.
    std::string text, uses;
    for (const Model::ResourceModel& line : lines) {
        // A negative amount is something used up. Its icon is collected without a number and goes
        // behind "uses" at the end, whatever its place among the lines.
        if (line.Amount < 0) {
            uses += Utils::ResourceTools::Icon(line.Resource, 100, "#FFFFFF");
            continue;
        }
        if (!text.empty()) text += "  ";
        text += Preferences::IconAmount(_Preferences, line.Resource, line.Amount, 110, 100, "#FFFFFF", "+");
        if (!g->Clicker()) text += "/s";
    }
    if (!text.empty()) text += g->Clicker() ? " a press" : none ? " each" : "";
    if (!uses.empty()) text += "<size=80%> uses </size>" + uses;
    output->SetText(text);
}

void GeneratorPanel::BalancesUpdated(ForestResources resource) {
    Model::Generator* g = CurrentGenerator();
    if (!g) return;
    if (resource == g->Resource) UpdateOutput();
    // Prices move only with their own resources and the units owned.
    if (costSlots.Contains(resource) || resource == g->Resource) UpdateCosts();
    // For a row with price lines UpdateCosts has done this already. A row without any leaves
    // UpdateCosts at once and gets its CanBuy state from this call.
    UpdateCanBuy(resource);
    // Runs in both directions: with a limit of 10 the button stops taking taps at 10 and takes
    // them again when the balance falls to 9.
    if ((g->Category == Category::Action || g->Category == Category::Job) && g->Limit && actionButton)
        actionButton->SetInteractable(ButtonTakesTaps(*g, _PersistData->GameData.Resources));
}

bool GeneratorPanel::ButtonTakesTaps(const Model::Generator& g, const Utils::ResourceDict& balances) {
    if (g.Category != Category::Action && g.Category != Category::Job) return true;
    return !g.Limit || balances[g.Limit->Resource] < g.Limit->Amount;
}

// Judges one price line against its balance, then the row as a whole from the canBuy flags of all
// slots. The other flags are as last stored, so when UpdateCosts goes through the lines the state
// is settled by the last one.
void GeneratorPanel::UpdateCanBuy(ForestResources resource) {
    Model::Generator* g = CurrentGenerator();
    if (!g) return;
    if (g->Costs.empty()) {
        SetState(*g, GeneratorState::CanBuy);
        return;
    }
    CostPanelSlot* slot = costSlots.Find(resource);
    if (!slot) return;

    const bool affordable = Balance(resource) >= slot->amount;
    const Core::GeneratorHandler* handler = GeneratorHandler();
    // The handler needs no null check here, because the generator above was reached through it.
    const bool greyed = (g->Category == Category::Action && handler->TimerStarted()) ||
                        ReachedLimit(*g, _PersistData->GameData.Resources);
    if (greyed) {
        GreyOutCost();
    } else {
        if (slot->costText) slot->costText->SetColor(affordable ? AffordableColor : UnaffordableColor);
        slot->canBuy = affordable;
        // Counted afresh from the flags instead of adjusted by one, so repeated events for the
        // same resource cannot make it drift. The count label turns affordable only when every
        // slot is covered: 2 of 3 is not enough.
        resourcesFulfilled = 0;
        for (const auto& [r, s] : costSlots) resourcesFulfilled += s.canBuy ? 1 : 0;
        if (countLable)
            countLable->SetColor(resourcesFulfilled == static_cast<int>(costSlots.Count()) ? AffordableColor
                                                                                             : UnaffordableColor);
    }

    bool all = true;
    for (const auto& [r, s] : costSlots) all = all && s.canBuy;
    // Only Default and CanBuy change places here. A New generator keeps its state however the
    // balances move, until Purchase takes it out of New.
    if (!all && g->State == GeneratorState::CanBuy) SetState(*g, GeneratorState::Default);
    else if (all && g->State == GeneratorState::Default) SetState(*g, GeneratorState::CanBuy);
}

// Clears canBuy along with the colours, so the next check in UpdateCanBuy finds the row not
// affordable and takes CanBuy back to Default.
void GeneratorPanel::GreyOutCost() {
    for (auto& [resource, slot] : costSlots) {
        ShowPrice(slot, slot.amount, true);
        if (slot.costText) slot.costText->SetColor(GreyedColor);
        slot.canBuy = false;
    }
    resourcesFulfilled = 0;
    if (countLable) countLable->SetColor(GreyedColor);
}

void GeneratorPanel::SetState(Model::Generator& generator, GeneratorState state) {
    generator.State = state;
    UpdateGeneratorState(state);
}

void GeneratorPanel::UpdateGeneratorState(GeneratorState state) {
    const Model::Generator* g = CurrentGenerator();
    Engine::Color background = Core::Consts::DefaultColor, text = Core::Consts::DefaultColor;
    // A clicker without costs can be run at no price, so CanBuy says nothing about it and the row
    // keeps the default colours.
    if (state == GeneratorState::CanBuy && g && (!g->Clicker() || !g->Costs.empty())) {
        background = Core::Consts::CanBuyColor;
        text = AffordableColor;
    } else if (state == GeneratorState::New) {
        background = text = Core::Consts::NewColor;
    }
    if (backgroundImage) backgroundImage->SetColor(background);
    if (title) title->SetColor(text);
}

// The guard relies on holding staying set until the next UpdateHold sees the button released. A
// short tap may have set holding too, but with no hold purchases and no stop it goes on to buy.
void GeneratorPanel::ExecuteGeneratorAction() {
    // A hold that bought (or found it could not) lets go without buying once more.
    if (holding && (holdPurchases > 0 || holdStopped)) return;
    if (AsksFirst()) {
        // The dialog can outlive the row, for instance when a reset destroys it. Through this
        // reference a late question comes back empty and a late confirmation does nothing, where a
        // captured this would dangle.
        Engine::ObjectRef<GeneratorPanel> row(this);
        ConfirmRequest request{[row] {
                                   const GeneratorPanel* panel = row.get();
                                   return panel ? panel->PurchaseQuestion() : std::string();
                               }, "Buy", [row] {
                                   if (GeneratorPanel* panel = row.get()) panel->Purchase();
                               }};
        if (ConfirmDialog::AskFirst(_PopUpController, _Preferences, std::move(request))) {
            if (_SoundsManager) _SoundsManager->PlaySmallClick();
            return;
        }
    }
    Purchase();
}

// UpdateHold asks this as well, so a press that would open the question does not start a repeating
// hold.
bool GeneratorPanel::AsksFirst() const {
    const Model::Generator* g = CurrentGenerator();
    if (!g || g->Clicker() || !_GameHandler || !_Preferences || !_Preferences->ConfirmSpends()) return false;
    const auto mode = _GameHandler->BuyCount;
    return mode == Core::GameHandler::BuyType::Max || mode == Core::GameHandler::BuyType::HalfMax;
}

// Put together when it is called, from the count and slot amounts of that moment, so it names the
// same figures as the row.
std::string GeneratorPanel::PurchaseQuestion() const {
    const Model::Generator* g = CurrentGenerator();
    std::string text = "Buy x" + (shownCount > 1'000'000 ? Preferences::Amount(_Preferences, shownCount)
                                                          : Utils::FixedText(shownCount, 0, false));
    text += " " + (g ? Utils::Extensions::Description(g->Resource) : std::string()) + " for:";
    for (const auto& [resource, slot] : costSlots)
        text += "\n" + Preferences::IconAmount(_Preferences, resource, slot.amount, 100, 100, "#FFFFFF", " ");
    return text;
}

bool GeneratorPanel::Purchase(bool sound) {
    Model::Generator* g = CurrentGenerator();
    if (!g) return false;
    // Read before the press, so what follows goes by the state the player pressed in. Leaving New
    // does not depend on the purchase: a press that buys nothing still raises the callback and
    // ends New.
    const GeneratorState pressedIn = g->State;
    // A clicker's run started: its prices wait for the run's end.
    const bool bought = _GameHandler->PressGenerator(*GeneratorHandler());
    if (bought && g->Clicker()) GreyOutCost();
    if (pressedIn == GeneratorState::New) {
        NewButtonCallback.Invoke(this);
        SetState(*g, GeneratorState::Default);
    }
    if (sound && _SoundsManager) _SoundsManager->PlaySmallClick();
    return bought;
}

// Called every frame. The first frame that finds the button pressed only sets up the hold; later
// ones add to heldFor and make at most one purchase each, so long frames slow the repeats down.
void GeneratorPanel::UpdateHold(double dt) {
    const Model::Generator* g = CurrentGenerator();
    const bool pressed = actionButton && actionButton->CurrentState() == Engine::Selectable::State::Pressed &&
                         g && !g->Clicker() && !AsksFirst();
    if (!pressed) {
        holding = false;
        return;
    }
    if (!holding) {
        holding = true;
        holdStopped = false;
        holdPurchases = 0;
        heldFor = 0;
        nextRepeat = HoldDelay;
        // One gap in the past, so the first purchase of the hold sounds whatever its time.
        lastHoldSound = -HoldSoundGap;
        return;
    }
    heldFor += dt;
    if (holdStopped || heldFor < nextRepeat) return;
    // Steps from the planned time, not from heldFor, so frame lengths do not add up to a delay.
    // Purchases fall due at 0.4, 0.65, 0.9 and 1.15 seconds, then every 0.05.
    nextRepeat += heldFor < FastAfter ? SlowRepeat : FastRepeat;
    // Fast repeats would click faster than a click lasts: one sound in a while.
    const bool sound = heldFor - lastHoldSound >= HoldSoundGap;
    if (!Purchase(sound)) {
        holdStopped = true;
        return;
    }
    if (sound) lastHoldSound = heldFor;
    ++holdPurchases;
}

void GeneratorPanel::Update(float dt) {
    UpdateHold(dt);
    const Model::Generator* g = CurrentGenerator();
    if (!g) return;
    sinceOutput += dt;
    if (sinceOutput >= 1) UpdateOutput();
    if (progress) {
        // Cycles of 0.3 seconds or less keep this full bar instead of flickering.
        float value = 1;
        // Compared in double: a cycle stored as the float nearest 0.3 is a little longer and shows its progress.
        if (static_cast<double>(g->TimerInSeconds) > 0.3) {
            const float ratio = g->TimerCurrent / g->TimerInSeconds;
            // A run that has just begun shows at least a sliver: 0.02 of 10 seconds is 0.002 and
            // becomes 0.01. Exactly zero stays empty.
            value = ratio > 0 && ratio <= 0.01 ? 0.01f : ratio;
        }
        progress->SetValue(value);
    }
    if (timeLeft) timeLeft->SetText(TimeLeftText(g->TimerInSeconds - g->TimerCurrent));
}

std::string GeneratorPanel::TimeLeftText(double seconds) {
    const Engine::TimeSpan span = Engine::TimeSpan::FromSeconds(seconds);
    constexpr std::int64_t ticksPerMillisecond = Engine::TimeSpan::TicksPerSecond / 1000;
    const long long milliseconds = (span.Ticks() / ticksPerMillisecond) % 1000;
    return TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds()) + "." +
           std::to_string(milliseconds).substr(0, 1);
}

} // namespace Verdalune::UI
