/*
 * Asks a service for its dependency check and turns the answer into a flag that other threads can
 * read or wait on.
 */
#include "app/analytics/AnalyticsService.h"

#include "engine/core/Log.h"

#include <exception>

namespace Verdalune::Analytics {

std::string DescribeStatus(DependencyStatus status) {
    std::string text = "status " + std::to_string(static_cast<int>(status));
    // There is no default case, so a code without a name falls through to the bare number below.
    switch (status) {
    case DependencyStatus::Available: return text + " (available)";
    case DependencyStatus::Unavailable: return text + " (unavailable)";
    case DependencyStatus::CheckFailed: return text + " (check failed)";
    }
    return text;
}

AnalyticsService::Continuation MarkAvailableWhenReady(std::atomic<bool>& available) {
    return [&available](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            available.store(true);
            // The store comes first, so a thread woken from waiting on the flag finds it true.
            available.notify_all();
            return;
        }
        Engine::Log::Error("Analytics dependencies are not available: " + DescribeStatus(status));
    };
}

void StartDependencyCheck(AnalyticsService& service, std::atomic<bool>& available) {
    try {
        // Only the request is guarded here; a continuation run later on another thread is outside
        // this try.
        service.CheckDependencies(MarkAvailableWhenReady(available));
    } catch (const std::exception& e) {
        // The game goes on without analytics.
        Engine::Log::Warning(std::string("Analytics dependency check could not be requested: ") + e.what());
    } catch (...) {
        Engine::Log::Warning("Analytics dependency check could not be requested");
    }
}

} // namespace Verdalune::Analytics
