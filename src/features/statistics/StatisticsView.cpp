/*
 * Fills the statistics window with rows of text made from a copy of the keeper's counts. Show
 * takes the copy, and Fill clears the list and builds it again, both on opening and when the
 * number notation changes. The counts therefore stand still while the window is open, and a change
 * of notation only rewrites them. The number of story pages seen is the exception: Fill asks the
 * keeper for it each time.
 */
#include "features/statistics/StatisticsView.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "features/statistics/StatisticsKeeper.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Verdalune::UI {

using Model::ForestResources;

namespace {

constexpr std::array<std::string_view, 12> MonthNames = {"January", "February", "March",     "April",
                                                         "May",     "June",     "July",      "August",
                                                         "September", "October", "November", "December"};

// Months count from 1 and the array from 0, hence the subtraction: month 1 gives January. The
// names are fixed English words, whatever the system's language.
std::string DateText(std::int64_t ticks) {
    const Engine::DateTime date(ticks, Engine::DateTimeKind::Local);
    return std::to_string(date.Day()) + " " + std::string(MonthNames[static_cast<std::size_t>(date.Month() - 1)]) +
           " " + std::to_string(date.Year());
}

} // namespace

// Seconds are cut, not rounded, and smaller units drop out as the time grows: 59.9 gives "59 s",
// 7384 gives "2 h 03 min" and 93784 gives "1 d 2 h 03 min". Zero, negative and non-finite times
// all give "0 s".
std::string StatisticsView::TimeText(double seconds) {
    const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    const long long days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, secs = total % 60;
    char text[64];
    if (days > 0)
        std::snprintf(text, sizeof text, "%lld d %lld h %02lld min", days, hours, minutes);
    else if (hours > 0)
        std::snprintf(text, sizeof text, "%lld h %02lld min", hours, minutes);
    else if (minutes > 0)
        std::snprintf(text, sizeof text, "%lld min %02lld s", minutes, secs);
    else
        std::snprintf(text, sizeof text, "%lld s", secs);
    return text;
}

void StatisticsView::Inject(Engine::Injector& in) {
    in(_StatisticsKeeper);
    in(_PersistData);
    in(_SoundsManager);
    in(_Preferences);
}

void StatisticsView::Awake() {
    if (closeButton)
        closes = closeButton->onClick.Subscribe([this] {
            if (_SoundsManager) _SoundsManager->PlayCancelSound();
            Close();
        });
}

// The links go before the base class closes the window, so a change of notation can no longer
// start a Fill on it.
void StatisticsView::Close() {
    closes.Reset();
    notationChanges.Reset();
    BasePopUp::Close();
}

// Covers a window destroyed without passing through Close: the preferences would otherwise still
// hold a link to it.
void StatisticsView::OnDestroy() { notationChanges.Reset(); }

// The template makes the row inside the list and hands back its two texts, either of which may be
// absent. Without a list or a template no row is made.
void StatisticsView::AddLine(std::string name, std::string label, std::string value) {
    if (!lines || !lineTemplate) return;
    const Line line = lineTemplate(*lines, std::move(name));
    if (line.label) line.label->SetText(std::move(label));
    if (line.value) line.value->SetText(std::move(value));
}

void StatisticsView::Show() {
    BasePopUp::Show();
    // Fill uses the keeper without testing it, so both ways into Fill, the direct call and the
    // subscription, lie behind this check.
    if (!_StatisticsKeeper) return;
    shown = _StatisticsKeeper->Current();
    Fill();
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &StatisticsView::Fill);
}

void StatisticsView::Fill() {
    // Rows and headings from an earlier fill are removed from the end. The loop relies on
    // DestroyImmediate lowering the child count at once; with a delayed removal it would not end.
    if (lines)
        while (lines->childCount() > 0) DestroyImmediate(lines->GetChild(lines->childCount() - 1));
    const Model::Statistics& s = shown;
    const auto amount = [this](double value) { return Preferences::Amount(_Preferences, value); };
    if (countingNote)
        countingNote->SetText("Counted since " + DateText(s.CountingSince) +
                              ", when this version of the game first ran here");

    AddLine("Stat_TimePlayed", "Time played", TimeText(s.SecondsPlayed));
    AddLine("Stat_TimeInForest", "In this forest", TimeText(s.SecondsInForest));
    AddLine("Stat_Migrations", "Spirit migrations", amount(s.Migrations));
    const auto visited = std::count(s.ForestsVisited.begin(), s.ForestsVisited.end(), true);
    AddLine("Stat_ForestsVisited", "Forests visited",
            std::to_string(visited) + " of " + std::to_string(Model::ForestTypeCount));
    AddLine("Stat_KnowledgeBought", "Knowledge bought", amount(s.KnowledgeBought));
    const int pages = Core::StatisticsKeeper::StoryPagesInAll();
    // The pages seen come from the save and the total from the story definitions, so the smaller
    // is shown: 12 seen of 10 reads "10 of 10".
    AddLine("Stat_StoryPages", "Story pages seen",
            std::to_string(std::min(_StatisticsKeeper->StoryPagesSeen(), pages)) + " of " + std::to_string(pages));
    AddLine("Stat_Taps", "Taps", amount(static_cast<double>(s.Taps)));

    // The heading waits for the first resource that has something to show, so a new game gets no
    // heading above an empty list.
    bool headed = false;
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const auto resource = static_cast<ForestResources>(i);
        // A resource now spent to nothing still appears, since its record or its total stays above
        // zero.
        if (resource == ForestResources::None || (s.HighestBalance[resource] <= 0 && s.TotalMade[resource] <= 0))
            continue;
        if (!headed && headingTemplate && lines) headingTemplate(*lines, "ResourcesTitle", "Each resource");
        headed = true;
        const std::string name = Utils::Extensions::Readable(resource);
        AddLine("Resource_" + name,
                "<sprite=\"resources_icons\" name=\"" + name + "_sicon\" color=#FFFFFF> " +
                    Utils::Extensions::Description(resource),
                "");
        // The three figures go into the label as one text and the value stays empty, which leaves
        // them the label's place in a row of their own.
        AddLine("Resource_" + name + "_Figures",
                "highest " + amount(s.HighestBalance[resource]) + "   made " + amount(s.TotalMade[resource]) +
                    "   best " + amount(s.BestIncome[resource]) + "/s",
                "");
    }
    // The rows are new after each fill, so the layout is worked out once, when all of them are in
    // place.
    if (lines) Engine::LayoutUtility::LayoutTree(*lines);
}

} // namespace Verdalune::UI
