// A balance change reaches the listener of every open screen (about sixty rows
// late in a game), so an invocation should cost little beyond the calls
// themselves; a screen subscribes and unsubscribes each time it is shown.
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

using Verdalune::Engine::Event;
using Verdalune::Engine::Subscription;

struct Row {
    std::uint64_t seen = 0;
    void BalancesUpdated(int resource) { seen += static_cast<std::uint64_t>(resource); }
};

struct Listening {
    explicit Listening(std::int64_t rows) : rows(static_cast<std::size_t>(rows)) {
        for (Row& r : this->rows)
            subscriptions.push_back(balance.Subscribe(&r, &Row::BalancesUpdated));
    }
    Event<int> balance;
    std::vector<Row> rows;
    std::vector<Subscription> subscriptions;
};

void BM_InvokeMemberListeners(benchmark::State& state) {
    Listening l(state.range(0));
    for (auto _ : state) {
        l.balance.Invoke(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SubscribeAndResetAmongOthers(benchmark::State& state) {
    Listening l(state.range(0));
    Row shown;
    for (auto _ : state) {
        Subscription s = l.balance.Subscribe(&shown, &Row::BalancesUpdated);
        benchmark::DoNotOptimize(s);
        s.Reset();
    }
}

} // namespace

BENCHMARK(BM_InvokeMemberListeners)->Arg(0)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_SubscribeAndResetAmongOthers)->Arg(64);
