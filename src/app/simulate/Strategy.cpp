#include "app/simulate/Strategy.h"

#include "economy/GameHandler.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "model/Calculations.h"
#include "model/ResourceDict.h"
#include "ui/GeneratorPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Verdalune::App::Simulate {

using Model::ForestResources;
using Model::Panels;

namespace {

constexpr std::size_t Resources = static_cast<std::size_t>(Model::ForestResourcesCount);
std::size_t Slot(ForestResources r) { return static_cast<std::size_t>(r); }

// Something with a price the player could do now.
struct Offer {
    Move move;
    std::vector<Model::ResourceModel> price;
    double total = 0;
    // What it brings: per second for a generator unit, per run for a clicker.
    std::vector<Model::ResourceModel> yields;
    double seconds = 0;              // a clicker's run
    double owned = 0;                // a generator's units
    bool unlocks = false;            // a knowledge item that unlocks a generator
    double multiplies = 0;           // a knowledge item's production factor, else 0
    ForestResources of = ForestResources::None; // the generator it multiplies
    double score = 0;
};

bool Affordable(const Offer& offer, const Utils::ResourceDict& balances) {
    return std::all_of(offer.price.begin(), offer.price.end(),
                       [&](const Model::ResourceModel& line) { return balances.Get(line.Resource) >= line.Amount; });
}

// What the screen shows at a moment, looked at once and kept for a while.
struct Shop {
    std::vector<Offer> offers;
    std::vector<ForestResources> freeClickers;
    std::vector<double> rates = std::vector<double>(Resources, 0.0);  // income per second
    std::vector<bool> needed = std::vector<bool>(Resources, false);    // asked for by something seen
    double builtAt = -1;
};

float CostModifier(const Model::GameData& data, ForestResources r) {
    const float f = data.CurrentForest ? data.CurrentForest->CostModifier[r] : 0.0f;
    return f == 0.0f ? 1.0f : f;
}

Shop Look(Game& game) {
    Shop shop;
    shop.builtAt = game.Seconds();
    const Model::GameData& data = game.Data();
    if (!data.CurrentForest) return shop;
    const Model::ForestModel& forest = *data.CurrentForest;
    const Utils::ResourceDict& balances = data.Resources;

    for (const Model::Generator& g : data.Generators) {
        if (!g.Unlocked || !g.WorksIn(forest.Type) || !(g.TimerInSeconds > 0.0f)) continue;
        const double owned = balances.Get(g.Resource);
        const double modifier = data.GeneratorModifier(g);
        if (!g.Clicker() && owned > 0)
            for (const Model::ResourceModel& p : g.Profits)
                shop.rates[Slot(p.Resource)] +=
                    Utils::ResourceDict::Income(p, owned * modifier, &forest) / g.TimerInSeconds;
        // A row whose button takes no tap now (a limit reached) offers nothing.
        if (!UI::GeneratorPanel::ButtonTakesTaps(g, balances)) continue;
        if (g.Clicker()) {
            if (g.TimerCurrent > 0.0f) continue;
            if (g.Costs.empty()) {
                shop.freeClickers.push_back(g.Resource);
                continue;
            }
        }
        Offer offer;
        offer.move = Move::Press(g.Resource);
        const float f = CostModifier(data, g.Resource);
        for (const Model::CostModel& line : g.Costs) {
            const double amount = Calculations::CalculateCost(line, owned, 1.0, f);
            offer.price.emplace_back(line.Resource, amount);
            offer.total += amount;
        }
        for (const Model::ResourceModel& p : g.Profits) {
            const double each = Utils::ResourceDict::Income(p, modifier, &forest);
            offer.yields.emplace_back(p.Resource, g.Clicker() ? each : each / g.TimerInSeconds);
        }
        offer.seconds = g.Clicker() ? g.TimerInSeconds : 0.0;
        offer.owned = g.Clicker() ? 0.0 : owned;
        shop.offers.push_back(std::move(offer));
    }

    if (game.PanelOpen(Panels::Wisps)) {
        for (const Model::WispKnowledgeModel& item : data.WispKnowledge) {
            if (!UI::WispKnowledgeList::ListedIn(item, forest.Type) || !UI::WispKnowledgeList::Offered(item, data))
                continue;
            Offer offer;
            offer.move = Move::Of(Move::Kind::Knowledge, item.ID);
            offer.price = item.Costs;
            for (const Model::ResourceModel& c : item.Costs) offer.total += c.Amount;
            offer.unlocks = !item.Unlocks.empty();
            if (item.Upgrade) {
                offer.multiplies = item.Upgrade->Count;
                offer.of = item.Upgrade->Resource;
            }
            if (!Affordable(offer, balances))
                for (const Model::ResourceModel& c : item.Costs) shop.needed[Slot(c.Resource)] = true;
            shop.offers.push_back(std::move(offer));
        }
    }
    const auto need = [&](ForestResources r, double amount) {
        if (balances.Get(r) < amount) shop.needed[Slot(r)] = true;
    };
    if (game.PanelOpen(Panels::ForestHealth) && !game.Persist().ForesHealthProgressed) {
        for (const Model::ResourceModel& task : forest.ForestHealthTasks) need(task.Resource, task.Amount);
        need(ForestResources::Movement, forest.DiscoveryCost);
    }
    if (game.PanelOpen(Panels::Travel))
        for (const Model::TravelRequirement& t : forest.TravelRequirement)
            if (!t.Bought) need(t.ResourceNeeded, t.AmountNeeded);
    if (data.TaskState && !data.TaskState->IsFinished()) shop.needed[Slot(data.TaskState->task.resource)] = true;
    return shop;
}

// Seconds of the current income a unit of each resource is worth (a resource
// nothing makes yet is dear).
double Worth(const Shop& shop, ForestResources r) {
    return 1.0 / std::max(shop.rates[Slot(r)], 1e-3);
}

// Seconds until the purchase has brought back what it cost, in seconds of income.
double Payback(const Shop& shop, const Offer& offer) {
    double cost = 0;
    for (const Model::ResourceModel& line : offer.price) cost += line.Amount * Worth(shop, line.Resource);
    double gain = 0; // seconds of income per second
    if (offer.unlocks) return cost * 0.5;
    if (offer.multiplies > 0) {
        // What the multiplied generator makes now, once more times (factor - 1).
        for (const Offer& o : shop.offers)
            if (o.move.kind == Move::Kind::Generator && o.move.resource == offer.of && o.seconds == 0)
                for (const Model::ResourceModel& y : o.yields) gain += y.Amount * o.owned * Worth(shop, y.Resource);
        gain *= offer.multiplies - 1;
    } else {
        for (const Model::ResourceModel& y : offer.yields) gain += y.Amount * Worth(shop, y.Resource);
        if (offer.seconds > 0) gain /= offer.seconds;
    }
    return gain > 0 ? cost / gain : std::numeric_limits<double>::infinity();
}

bool MakesNeeded(const Shop& shop, const Offer& offer) {
    return std::any_of(offer.yields.begin(), offer.yields.end(), [&](const Model::ResourceModel& y) {
        return y.Amount > 0 && shop.needed[Slot(y.Resource)];
    });
}

bool SpendsNeeded(const Shop& shop, const Offer& offer) {
    return std::any_of(offer.price.begin(), offer.price.end(),
                       [&](const Model::ResourceModel& line) { return shop.needed[Slot(line.Resource)]; });
}

// What every strategy shares: the shop looked at again now and then and after
// every move, story pages read as they come, and taps spent on the clickers that
// cost nothing, in turn.
class Base : public Strategy {
public:
    std::optional<Move> Next(Game& game, int taps) final {
        if (!game.StoryQueue().empty()) return Move::Of(Move::Kind::NextStory);
        if (stale || game.Seconds() - shop.builtAt >= LookSeconds) {
            shop = Look(game);
            Rank(shop);
            stale = false;
        }
        if (std::optional<Move> move = Choose(game, taps)) {
            if (move->kind == Move::Kind::Generator && !ClickerRun(game, *move)) {
                move->buyCount = Bulk(game, move->resource);
                Reprice(game, *move);
            } else {
                stale = true;
            }
            return move;
        }
        if (taps > 0 && !shop.freeClickers.empty()) {
            const ForestResources r = shop.freeClickers[turn++ % shop.freeClickers.size()];
            if (game.Possible(Move::Press(r))) return Move::Press(r);
        }
        return std::nullopt;
    }
    void Refused() override { stale = true; }

protected:
    static constexpr double LookSeconds = 2.0;
    virtual void Rank(Shop& shop) = 0;
    // The strategy's own move (a purchase, exploring, travel); taps pay for clicker runs.
    virtual std::optional<Move> Choose(Game& game, int taps) = 0;

    // The first affordable offer in the shop's order that `allowed` lets through.
    template <class Allowed>
    std::optional<Move> FirstAffordable(Game& game, int taps, Allowed allowed) {
        const Utils::ResourceDict& balances = game.Data().Resources;
        for (const Offer& offer : shop.offers) {
            if (offer.seconds > 0 && taps <= 0) continue; // a clicker run is a tap
            if (!allowed(offer) || !Affordable(offer, balances)) continue;
            return offer.move;
        }
        return std::nullopt;
    }
    std::optional<Move> FirstAffordable(Game& game, int taps) {
        return FirstAffordable(game, taps, [](const Offer&) { return true; });
    }

    Shop shop;
    bool stale = true;
    std::size_t turn = 0;

private:
    static bool ClickerRun(const Game& game, const Move& move) {
        const Model::Generator* g = game.Data().FindGenerator(move.resource);
        return !g || g->Clicker();
    }

    // The buy count a player would use: x100 or x10 when that many units are
    // affordable on every price line, else x1.
    static int Bulk(Game& game, ForestResources resource) {
        const Model::GameData& data = game.Data();
        const Model::Generator* g = data.FindGenerator(resource);
        if (!g || g->Costs.empty()) return 0;
        Core::GameHandler& handler = game.Handler();
        const Core::GameHandler::BuyType mode = handler.BuyCount;
        handler.BuyCount = Core::GameHandler::BuyType::Max;
        double units = std::numeric_limits<double>::max();
        for (const Model::CostModel& line : g->Costs)
            units = std::min(units, handler.GetBuyCount(line, *g, CostModifier(data, resource)));
        handler.BuyCount = mode;
        return units >= 100 ? 2 : units >= 10 ? 1 : 0;
    }

    // The offer of a generator just chosen, as it will cost after the purchase,
    // moved to its place: no need to look at the whole shop again.
    void Reprice(Game& game, const Move& move) {
        const auto offer = std::find_if(shop.offers.begin(), shop.offers.end(), [&](const Offer& o) {
            return o.move.kind == Move::Kind::Generator && o.move.resource == move.resource;
        });
        const Model::Generator* g = game.Data().FindGenerator(move.resource);
        if (offer == shop.offers.end() || !g) {
            stale = true;
            return;
        }
        const double units = move.buyCount == 2 ? 100 : move.buyCount == 1 ? 10 : 1;
        offer->owned += units;
        offer->total = 0;
        const float f = CostModifier(game.Data(), move.resource);
        for (std::size_t i = 0; i < g->Costs.size() && i < offer->price.size(); ++i) {
            offer->price[i].Amount = Calculations::CalculateCost(g->Costs[i], offer->owned, 1.0, f);
            offer->total += offer->price[i].Amount;
        }
        Rank(shop);
    }
};

// A stable sort of the few offers, in place: after a purchase only the offer bought
// has moved, and the list is in order again after one step.
template <class Less>
void SortOffers(std::vector<Offer>& offers, Less less) {
    for (auto i = offers.begin(); i != offers.end(); ++i)
        if (i != offers.begin() && less(*i, *(i - 1)))
            std::rotate(std::upper_bound(offers.begin(), i, *i, less), i, i + 1);
}

void ByTotal(Shop& shop) {
    SortOffers(shop.offers, [](const Offer& a, const Offer& b) { return a.total < b.total; });
}

void ByScore(Shop& shop) {
    SortOffers(shop.offers, [](const Offer& a, const Offer& b) { return a.score < b.score; });
}

void ByPayback(Shop& shop) {
    for (Offer& offer : shop.offers) offer.score = Payback(shop, offer);
    ByScore(shop);
}

// Buys the first affordable offer in its own order: the cheapest, or the one that pays back soonest.
class Greedy final : public Base {
public:
    Greedy(std::string_view name, void (*rank)(Shop&)) : name_(name), rank_(rank) {}
    std::string_view Name() const override { return name_; }

protected:
    void Rank(Shop& s) override { rank_(s); }
    std::optional<Move> Choose(Game& game, int taps) override { return FirstAffordable(game, taps); }

private:
    std::string_view name_;
    void (*rank_)(Shop&);
};

class KnowledgeFirst final : public Base {
public:
    std::string_view Name() const override { return StrategyNames[2]; }

protected:
    void Rank(Shop& s) override { ByTotal(s); }
    std::optional<Move> Choose(Game& game, int taps) override {
        if (game.Possible(Move::Of(Move::Kind::Explore))) return Move::Of(Move::Kind::Explore);
        if (auto knowledge = FirstAffordable(
                game, taps, [](const Offer& o) { return o.move.kind == Move::Kind::Knowledge; }))
            return knowledge;
        // Saving: only what spends nothing that is asked for, or makes it.
        return FirstAffordable(game, taps, [this](const Offer& o) {
            return o.move.kind != Move::Kind::Knowledge && (!SpendsNeeded(shop, o) || MakesNeeded(shop, o));
        });
    }
};

class Forester final : public Base {
public:
    std::string_view Name() const override { return StrategyNames[3]; }

protected:
    void Rank(Shop& s) override {
        for (Offer& offer : s.offers) {
            offer.score = Payback(s, offer);
            // What the forest asks for (knowledge, health, travel, the task) comes first.
            if (MakesNeeded(s, offer)) offer.score /= 20;
            if (offer.move.kind == Move::Kind::Knowledge) offer.score /= 4;
        }
        ByScore(s);
    }

    std::optional<Move> Choose(Game& game, int taps) override {
        const Model::GameData& data = game.Data();
        if (game.Persist().IsResetInProgress()) return Migrate(game);
        if (game.Possible(Move::Of(Move::Kind::Explore))) return Move::Of(Move::Kind::Explore);
        if (auto travel = Travel(game)) return travel;
        if (auto knowledge = FirstAffordable(
                game, taps, [](const Offer& o) { return o.move.kind == Move::Kind::Knowledge; }))
            return knowledge;
        // Saving for what is near: an item whose price the income covers within a minute.
        const Utils::ResourceDict& balances = data.Resources;
        std::array<bool, Resources> saving{};
        for (const Offer& o : shop.offers) {
            if (o.move.kind != Move::Kind::Knowledge) continue;
            double wait = 0;
            for (const Model::ResourceModel& line : o.price) {
                const double missing = line.Amount - balances.Get(line.Resource);
                if (missing > 0) wait = std::max(wait, missing / std::max(shop.rates[Slot(line.Resource)], 1e-9));
            }
            if (wait < SaveSeconds)
                for (const Model::ResourceModel& line : o.price) saving[Slot(line.Resource)] = true;
        }
        return FirstAffordable(game, taps, [&](const Offer& o) {
            if (o.move.kind == Move::Kind::Knowledge) return false;
            return std::none_of(o.price.begin(), o.price.end(),
                                [&](const Model::ResourceModel& line) { return saving[Slot(line.Resource)]; });
        });
    }

private:
    static constexpr double SaveSeconds = 60;

    // Every tribute once all can be paid together (each spends units that still work).
    static std::optional<Move> Travel(Game& game) {
        if (!game.PanelOpen(Panels::Travel) || !game.Data().CurrentForest) return std::nullopt;
        if (game.Possible(Move::Of(Move::Kind::Travel))) return Move::Of(Move::Kind::Travel);
        const auto& needs = game.Data().CurrentForest->TravelRequirement;
        const Utils::ResourceDict& balances = game.Data().Resources;
        const bool all = std::all_of(needs.begin(), needs.end(), [&](const Model::TravelRequirement& t) {
            return t.Bought || balances.Get(t.ResourceNeeded) >= t.AmountNeeded;
        });
        if (!all) return std::nullopt;
        for (std::size_t i = 0; i < needs.size(); ++i)
            if (!needs[i].Bought) return Move::Of(Move::Kind::PayTravel, static_cast<int>(i));
        return std::nullopt;
    }

    // Upgrades while the points last (units to start with first), then a forest not seen yet.
    static std::optional<Move> Migrate(Game& game) {
        for (const Model::UpgradeType type :
             {Model::UpgradeType::GENERATOR, Model::UpgradeType::PRODUCTION, Model::UpgradeType::DETAIL})
            if (game.Possible(Move::Upgrade(type))) return Move::Upgrade(type);
        const Model::GameData& data = game.Data();
        int pick = 0;
        for (std::size_t i = 0; i < data.ResetForests.size(); ++i)
            if (!data.SeenForestType.GetOr(data.ResetForests[i].Type, false)) {
                pick = static_cast<int>(i);
                break;
            }
        return Move::Of(Move::Kind::PickForest, pick);
    }
};

} // namespace

std::unique_ptr<Strategy> MakeStrategy(std::string_view name) {
    if (name == StrategyNames[0]) return std::make_unique<Greedy>(StrategyNames[0], ByTotal);
    if (name == StrategyNames[1]) return std::make_unique<Greedy>(StrategyNames[1], ByPayback);
    if (name == StrategyNames[2]) return std::make_unique<KnowledgeFirst>();
    if (name == StrategyNames[3]) return std::make_unique<Forester>();
    return nullptr;
}

} // namespace Verdalune::App::Simulate
