#pragma once
// Helpers of the composition root.

#include <string>
#include <string_view>

class Utility {
public:
    // The template path of a class: its full type name with every "Verdalune" read as
    // "Prefabs" and every "." as "/" (Verdalune.UI.GeneratorPanel -> Prefabs/UI/GeneratorPanel).
    template <class T>
    static std::string PrefabPathFromType() {
        return PrefabPathFromTypeName(T::TypeName);
    }

    static std::string PrefabPathFromTypeName(std::string_view fullTypeName) {
        constexpr std::string_view root = "Verdalune";
        constexpr std::string_view prefabs = "Prefabs";
        std::string path;
        path.reserve(fullTypeName.size());
        for (std::size_t i = 0; i < fullTypeName.size();) {
            if (fullTypeName.substr(i, root.size()) == root) {
                path += prefabs;
                i += root.size();
            } else {
                path.push_back(fullTypeName[i] == '.' ? '/' : fullTypeName[i]);
                ++i;
            }
        }
        return path;
    }
};
