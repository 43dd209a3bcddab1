/*
 * Fills a window from the income model held in popUpArguments and keeps its list of gains up to
 * date while it is open. Show checks the argument, writes the time away and the gains, then
 * subscribes WriteIncomes to notation changes. Close and OnDestroy both end that subscription, and
 * the accept button leads to Close.
 */
#include "ui/IdleIncomeDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/IdleIncomeModel.h"
#include "model/Extensions.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <cmath>
#include <cstdio>

namespace Verdalune::UI {

void IdleIncomeDialog::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_Preferences);
}

std::string IdleIncomeDialog::FormatIdleTime(double seconds) {
    // As a time span: counted in whole milliseconds, days kept apart (its hours wrap at 24).
    const double milliseconds = std::isfinite(seconds) && seconds > 0 ? std::round(seconds * 1000) : 0.0;
    // The remainder is taken before the cast, so a huge time still fits the integer. For 90061
    // seconds, 86400 are dropped and 3661 remain, giving 01:01:01.
    const auto total = static_cast<long long>(std::fmod(std::floor(milliseconds / 1000), 86400.0));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string IdleIncomeDialog::FormatAwayTime(double seconds) {
    const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    const auto part = [](long long n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    const long long days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, secs = total % 60;
    const auto two = [&](long long big, const char* bigUnit, long long small, const char* smallUnit) {
        // A second part of zero is left out, and smaller ones are not looked at: 86700 seconds are
        // 1 day, 0 hours and 5 minutes, and give "1 day".
        return small > 0 ? part(big, bigUnit) + " " + part(small, smallUnit) : part(big, bigUnit);
    };
    if (days > 0) return two(days, "day", hours, "hour");
    if (hours > 0) return two(hours, "hour", minutes, "minute");
    if (minutes > 0) return two(minutes, "minute", secs, "second");
    // Also reached for negative or non-finite input, counted as zero, which gives "0 seconds".
    return part(secs, "second");
}

void IdleIncomeDialog::Show() {
    BasePopUp::Show();
    if (!popUpArguments.has_value()) {
        Engine::Log::Warning("Idle income - null arguments");
        Close();
        return;
    }
    // The pointer form gives null for another type instead of throwing, so a wrong argument ends
    // in the warning.
    const auto* model = std::any_cast<::IdleIncomeModel>(&popUpArguments);
    if (!model) {
        Engine::Log::Warning("Invalid arguments type. Required IdleIncomeModel");
        Close();
        return;
    }
    // The whole time away: the forest's gains cover all of it, however long (the rules count at most
    // two hours of it as the idle time).
    const double away = model->AwaySeconds > 0 ? model->AwaySeconds : model->IdleTime;
    if (idleDescription)
        idleDescription->SetText("You were away for\n<b>" + FormatAwayTime(away) +
                                 "</b>\n\nYour forest kept growing and brought you:");
    WriteIncomes();
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &IdleIncomeDialog::WriteIncomes);
}

void IdleIncomeDialog::WriteIncomes() {
    // Read again from the arguments, since a notation change calls this without passing a model.
    const auto* model = std::any_cast<::IdleIncomeModel>(&popUpArguments);
    if (!model || !idleIncomes) return;
    std::string incomes;
    for (const auto& [resource, amount] : model->Incomes)
        incomes += Preferences::IconAmount(_Preferences, resource, amount, 100, 100, "#FFFFFF",
                                           " " + Utils::Extensions::Description(resource) + "  +") +
                   "\n";
    idleIncomes->SetText(std::move(incomes));
}

void IdleIncomeDialog::Close() {
    notationChanges.Reset();
    BasePopUp::Close();
}

// Covers a window destroyed without having been closed, so no notation change calls into it
// afterwards.
void IdleIncomeDialog::OnDestroy() { notationChanges.Reset(); }

void IdleIncomeDialog::Awake() {
    if (acceptButton) accepts = acceptButton->onClick.Subscribe(this, &IdleIncomeDialog::AcceptAction);
}

void IdleIncomeDialog::AcceptAction() {
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
    Close();
}

} // namespace Verdalune::UI
