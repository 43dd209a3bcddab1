#include "model/ResourceDict.h"

#include "model/ForestModel.h"

#include <cmath>

namespace Verdalune::Utils {

double ResourceDict::Income(const Model::ResourceModel& profit, double count, const Model::ForestModel* forest) {
    float modifier = forest ? forest->IncomeModifier[profit.Resource] : 0.0f;
    if (modifier == 0.0f) modifier = 1.0f;
    return profit.Amount * count * static_cast<double>(modifier);
}

bool ResourceDict::Add(const std::vector<Model::ResourceModel>& profits, double count, const Model::ForestModel* forest) {
    if (profits.empty()) return false;
    // Check the whole batch before touching any balance, then apply it; the
    // income of an entry is recomputed identically. A resource listed twice is
    // also judged on what the earlier entries of the batch would leave it.
    for (std::size_t i = 0; i < profits.size(); ++i) {
        const Model::ResourceModel& p = profits[i];
        if (Index(p.Resource) >= Model::ForestResourcesCount) return false;
        const double income = Income(p, count, forest);
        const double balance = Get(p.Resource);
        double running = balance;
        for (std::size_t k = 0; k < i; ++k)
            if (profits[k].Resource == p.Resource) running += Income(profits[k], count, forest);
        // No credit ever makes a NaN (an infinite count times nothing, infinity
        // less infinity): such a batch is refused whole, as one that goes below zero.
        if (std::isnan(income) || (!std::isnan(running) && std::isnan(running + income))) return false;
        if (!(income < 0.0)) continue;
        if (balance < -income || running < -income) return false;
    }
    for (const Model::ResourceModel& p : profits) Set(p.Resource, Get(p.Resource) + Income(p, count, forest));
    return true;
}

bool ResourceDict::operator==(const ResourceDict& o) const {
    if (count_ != o.count_) return false;
    for (std::size_t i = 0; i < count_; ++i) {
        const Key k = order_[i];
        if (o.order_[i] != k || o.values_[Index(k)] != values_[Index(k)]) return false;
    }
    return true;
}

} // namespace Verdalune::Utils
