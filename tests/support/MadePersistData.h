#pragma once
// A persistence object as the scene makes it: created, then injected.

#include "persistence/PersistData.h"

#include <memory>

namespace Verdalune::Testing {

inline std::unique_ptr<Core::PersistData> MakePersistData(const Engine::Clock& clock,
                                                          const Engine::DataDirectory& dataDirectory) {
    auto p = std::make_unique<Core::PersistData>(clock, dataDirectory);
    p->Awake();
    p->WhenInjected();
    return p;
}

} // namespace Verdalune::Testing
