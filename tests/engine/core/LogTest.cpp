#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Verdalune::Engine;

// A background check logs while the main thread does: every line arrives whole,
// none is lost, and a sink being replaced meanwhile sees no line after it went.
TEST(Log, LinesFromTwoThreadsArriveWholeAndOneAtATime) {
    constexpr int perThread = 20000;
    std::vector<std::string> first, second; // plain vectors: the log must not call a sink twice at once
    std::atomic<bool> secondInstalled{false};
    std::atomic<int> callsAfterReplaced{0};
    std::atomic<std::size_t> firstCount{0};
    const Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) {
        if (secondInstalled.load()) callsAfterReplaced.fetch_add(1);
        first.emplace_back(text);
        firstCount.fetch_add(1);
    });

    auto writer = [](char tag) {
        const std::string line(40, tag);
        for (int i = 0; i < perThread; ++i) Log::Info(line);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Halfway through, the sink changes under the writers.
    while (firstCount.load() < perThread / 2) Log::Warning("main");
    Log::SetSink([&](LogLevel, std::string_view text) { second.emplace_back(text); });
    secondInstalled.store(true);
    a.join();
    b.join();
    Log::SetSink(previous);

    EXPECT_EQ(callsAfterReplaced.load(), 0);
    std::size_t as = 0, bs = 0;
    for (const auto* lines : {&first, &second})
        for (const std::string& l : *lines) {
            if (l == "main") continue;
            ASSERT_EQ(l, std::string(40, l[0]));
            (l[0] == 'a' ? as : bs) += 1;
        }
    EXPECT_EQ(as, std::size_t{perThread});
    EXPECT_EQ(bs, std::size_t{perThread});
}
