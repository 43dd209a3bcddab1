#include "ui/IdleIncomeDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/IdleIncomeModel.h"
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
    const auto total = static_cast<long long>(std::fmod(std::floor(milliseconds / 1000), 86400.0));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

void IdleIncomeDialog::Show() {
    BasePopUp::Show();
    if (!popUpArguments.has_value()) {
        Engine::Log::Warning("Idle income - null arguments");
        Close();
        return;
    }
    const auto* model = std::any_cast<::IdleIncomeModel>(&popUpArguments);
    if (!model) {
        Engine::Log::Warning("Invalid arguments type. Required IdleIncomeModel");
        Close();
        return;
    }
    if (idleDescription)
        idleDescription->SetText("You were away:\n" + FormatIdleTime(model->IdleTime) +
                                 "\n\nYour forest brought you:");
    std::string incomes;
    for (const auto& [resource, amount] : model->Incomes)
        incomes +=
            Preferences::IconAmount(_Preferences, resource, amount, 100, 100, "#FFFFFF", " ") + "\n";
    if (idleIncomes) idleIncomes->SetText(std::move(incomes));
}

void IdleIncomeDialog::Start() {
    if (acceptButton) accepts = acceptButton->onClick.Subscribe(this, &IdleIncomeDialog::AcceptAction);
}

void IdleIncomeDialog::AcceptAction() {
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
    Close();
}

} // namespace Verdalune::UI
