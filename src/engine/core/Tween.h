#pragma once
#include <cstdint>
namespace Verdalune::Engine {
class TweenManager {
public:
    explicit TweenManager(const std::int64_t& frameCounter) : frame_(frameCounter) {}
    void Tick(float) {}
    void KillTarget(const void*, bool) {}
    void Clear() {}
private:
    const std::int64_t& frame_;
};
}
