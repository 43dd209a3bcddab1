#pragma once
// What the game asks of an analytics service: a dependency check that answers
// later (possibly on another thread) and logging an event by name.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace Verdalune::Analytics {

// The outcome of a dependency check. Only Available lets events through; a
// service may report codes beyond the ones named here.
enum class DependencyStatus : int { Available = 0, Unavailable = 1, CheckFailed = 2 };

// "status 1 (unavailable)"; a code without a name is just "status 7".
std::string DescribeStatus(DependencyStatus status);

class AnalyticsService {
public:
    using Continuation = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsService() = default;

    // Starts checking (and repairing) what the service needs and returns at once.
    // `then` runs once with the outcome, possibly on another thread, and never after
    // the service is destroyed. Throws when the request itself cannot be made.
    virtual void CheckDependencies(Continuation then) = 0;

    // Records one event. Never throws and never stops the game; a failure is the
    // service's own to report.
    virtual void LogEvent(std::string_view name) = 0;
};

// The continuation of the loading step: sets `available` on Available, otherwise
// logs an error naming the status. `available` must outlive the service.
AnalyticsService::Continuation MarkAvailableWhenReady(std::atomic<bool>& available);

// The loading step's request: asks for the check with that continuation and does
// not wait. A request that throws is logged as a warning and changes nothing.
void StartDependencyCheck(AnalyticsService& service, std::atomic<bool>& available);

} // namespace Verdalune::Analytics
