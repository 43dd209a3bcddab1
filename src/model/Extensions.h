#pragma once
// Names and display texts of enumeration values, category colours and small
// list helpers.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "utils/EnumInfo.h"
#include "model/ForestResources.h"
#include "model/Generator.h"
#include "model/GeneratorSaveModel.h"
#include "utils/OrderedMap.h"
#include "model/ResourceModel.h"

namespace Verdalune::Utils {

struct Extensions {
    // The value's declared name; an undeclared value gives its number.
    template <class T>
    static std::string Readable(T value) {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        static_assert(EnumWithInfo<T>, "enumeration has no EnumInfo");
        const auto i = static_cast<long long>(value);
        if (i < 0 || i >= EnumInfo<T>::Count) return std::to_string(i);
        return std::string(EnumInfo<T>::Names[static_cast<std::size_t>(i)]);
    }

    // The value's display text, or its declared name where it has none.
    template <class T>
    static std::string Description(T value) {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        if constexpr (EnumWithDescriptions<T>) {
            const auto i = static_cast<long long>(value);
            if (i >= 0 && i < EnumInfo<T>::Count)
                return std::string(EnumInfo<T>::Descriptions[static_cast<std::size_t>(i)]);
        }
        return Readable(value);
    }

    // Fill colour of a generator's progress bar; white for anything else.
    static Engine::Color GetColor(Model::Category category);

    // A new list: same resources in the same order, each amount times multiplier.
    static std::vector<Model::ResourceModel> Multiply(const std::vector<Model::ResourceModel>& list,
                                                      double multiplier);

    // Stores one save record per generator under its resource (later ones win).
    static OrderedMap<Model::ForestResources, Model::GeneratorSaveModel>& FillGeneratorSave(
        OrderedMap<Model::ForestResources, Model::GeneratorSaveModel>& map,
        const std::vector<Model::Generator>& generators);
};

} // namespace Verdalune::Utils
