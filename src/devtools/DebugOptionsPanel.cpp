/*
 * Draws the debug options as an ImGui window with a filter box, the result of the last run and one
 * collapsible group of buttons per category. Each Draw rebuilds the groups from the registry and
 * records where the window, headers and buttons landed, so PlaceOf answers for the latest frame. A
 * pressed button goes through DebugOptions::Run.
 */
#include "devtools/DebugOptionsPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>

namespace Verdalune::DevTools {

namespace {

// An empty part is found in any text, so an empty filter keeps every option.
bool HoldsIgnoringCase(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) {
        // The casts matter: std::tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

} // namespace

void DebugOptionsPanel::SetFilter(std::string_view text) {
    // Clearing first and copying at most size - 1 characters keeps the buffer null-terminated;
    // longer text is cut.
    filter.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), filter.size() - 1), filter.begin());
}

std::vector<DebugOptionsPanel::Group> DebugOptionsPanel::Groups(std::string_view filterText) const {
    std::vector<Group> groups;
    for (const DebugOptions::Option& option : options.Options()) {
        if (!HoldsIgnoringCase(option.name, filterText) && !HoldsIgnoringCase(option.category, filterText))
            continue;
        // Compares with the last group only, so it relies on the registry keeping a category's
        // options together. The groups point into that registry and own no text.
        if (groups.empty() || *groups.back().category != option.category)
            groups.push_back(Group{&option.category, {}});
        groups.back().options.push_back(&option);
    }
    return groups;
}

std::optional<DebugOptionsPanel::Place> DebugOptionsPanel::PlaceOf(std::string_view label) const {
    for (const auto& [text, place] : places)
        if (text == label) return place;
    return std::nullopt;
}

void DebugOptionsPanel::Remember(const std::string& label) {
    // ImGui reports the rectangle of the last item, so this must directly follow the widget it
    // records.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    places.emplace_back(label, Place{min.x, min.y, max.x - min.x, max.y - min.y});
}

void DebugOptionsPanel::Draw() {
    places.clear();
    windowPlace.reset();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 520), ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin(WindowTitle);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windowPlace = Place{pos.x, pos.y, size.x, size.y};
    // ImGui requires End even when Begin returns false. A collapsed window thus has a place but no
    // labels.
    if (!open) {
        ImGui::End();
        return;
    }
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##filter", "Filter options", filter.data(), filter.size());
    if (lastResult) {
        const ImVec4 colour = lastResult->ok ? ImVec4(0.6f, 0.9f, 0.6f, 1) : ImVec4(1, 0.45f, 0.4f, 1);
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        ImGui::TextWrapped("%s", lastResult->text.c_str());
        ImGui::PopStyleColor();
    }

    const std::vector<Group> groups = Groups(Filter());
    // While filtering, every group that matches shows its buttons.
    const bool filtering = !Filter().empty();
    for (const Group& group : groups) {
        if (filtering) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        const bool expanded = ImGui::CollapsingHeader(group.category->c_str());
        // Recorded before the expanded check, so collapsed headers have a place too.
        Remember(*group.category);
        if (!expanded) continue;
        ImGui::PushID(group.category->c_str());
        for (const DebugOptions::Option* option : group.options) {
            const bool pressed = ImGui::Button(option->name.c_str());
            Remember(option->name);
            // The result line is drawn above, so the text shows from the next frame.
            if (pressed) lastResult = options.Run(option->name);
        }
        ImGui::PopID();
    }
    if (groups.empty()) ImGui::TextDisabled("No option matches");
    ImGui::End();
}

} // namespace Verdalune::DevTools
