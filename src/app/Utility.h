#pragma once
// Helpers of the composition root.

#include <string>
#include <string_view>

class Utility {
public:
    // The template path of a class: its full type name with every "Verdalune" read as
    // "Templates" and every "." as "/" (Verdalune.UI.GeneratorPanel -> Templates/UI/GeneratorPanel).
    template <class T>
    static std::string TemplatePathFromType() {
        return TemplatePathFromTypeName(T::TypeName);
    }

    static std::string TemplatePathFromTypeName(std::string_view fullTypeName) {
        constexpr std::string_view root = "Verdalune";
        constexpr std::string_view templates = "Templates";
        std::string path;
        path.reserve(fullTypeName.size());
        for (std::size_t i = 0; i < fullTypeName.size();) {
            if (fullTypeName.substr(i, root.size()) == root) {
                path += templates;
                i += root.size();
            } else {
                path.push_back(fullTypeName[i] == '.' ? '/' : fullTypeName[i]);
                ++i;
            }
        }
        return path;
    }
};
