#pragma once
// Fields the screens add to the protocol's `state` answer: what only they know
// (the panel shown, the buy-count label, the open pop-ups, the hint bubbles),
// provided by ScreenFields.cpp. Each field is read when a `state` is asked for.

#include "utils/Json.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::App::Automation {

using Utils::Json;

class StateFields {
public:
    using Reader = std::function<Json()>;

    // A field by name; a second one of the same name replaces the first.
    void Provide(std::string_view name, Reader read) {
        for (auto& [field, reader] : fields_)
            if (field == name) {
                reader = std::move(read);
                return;
            }
        fields_.emplace_back(std::string(name), std::move(read));
    }
    bool Has(std::string_view name) const {
        for (const auto& [field, reader] : fields_)
            if (field == name) return true;
        return false;
    }
    // Every field, read now, in the order provided.
    void WriteInto(Json& object) const {
        for (const auto& [field, reader] : fields_) object.Set(field, reader());
    }

private:
    std::vector<std::pair<std::string, Reader>> fields_;
};

} // namespace Verdalune::App::Automation
