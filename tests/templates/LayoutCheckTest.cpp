// Every screen and pop-up a player meets (tests/support/ScreenWalk.h), walked at
// each text size with the settings a player may have chosen, each screen looked
// at as a player reads it:
//
//   layout    the layout check (tests/support/LayoutCheck.h);
//   size      every label the text size larger than on the same screen of the
//             same walk at 100 %, or as large as its rect lets it be across, and
//             never smaller; words too tall for their rect at the size are a
//             finding (their template should give them the room);
//   numbers   the screen in each notation of amounts, chosen there and then:
//             every large amount it shows is written in it at once;
//   settings  the settings window shows what the settings hold; a Max purchase
//             and Travel on ask first when the settings say so (the walk looks at
//             the question too).
//
// The findings are listed by screen. The larger sizes walk in the release build
// only (twice: at 100 % first, for the sizes to compare with): a walk takes some
// 20 s under the sanitizers.
#include "../support/LargeAmounts.h"
#include "../support/LayoutCheck.h"
#include "../support/ScreenWalk.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "model/Extensions.h"
#include "utils/NumberNotation.h"
#include "ui/Preferences.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Verdalune;
using Testing::Walker;

namespace {

struct Walked {
    int textSize;
    Walker::Settings settings;
    friend void PrintTo(const Walked& w, std::ostream* os) { *os << w.textSize << " %"; }
};

std::string Shown(Engine::Text& text) { return Engine::StripRichText(text.text()); }

// The labels a player sees on the screen now.
std::vector<Engine::Text*> VisibleLabels(Engine::Scene& scene) {
    using namespace Testing::LayoutCheckDetail;
    std::vector<Engine::Text*> labels;
    Walk walk(scene);
    for (const Node& n : walk.nodes())
        if (!n.effect && InkOf(n)) labels.push_back(n.object->GetComponent<Engine::Text>());
    return labels;
}

// What a label is laid out at, by screen, path and words: its font size times the text
// scale times how far it shrank to fit.
using Sizes = std::map<std::tuple<std::string, std::string, std::string>, float>;

float LaidSize(Engine::Text& t, float scale) { return t.fontSize() * scale * t.FitScale(); }

void NoteSizes(Walker& w, const std::string& screen, Sizes& sizes) {
    for (Engine::Text* t : VisibleLabels(w.scene()))
        sizes[{screen, t->gameObject().Path(), t->text()}] = LaidSize(*t, 1);
}

// Every label the text size larger than on the same screen at 100 %, or as large as its
// rect lets it be across (its words as tall as they may be); never smaller than at 100 %.
void ReadSizes(Walker& w, const std::string& screen, float scale, const Sizes& at100) {
    const auto percent = [](float f) { return std::to_string(std::lround(f * 100)) + " %"; };
    for (Engine::Text* t : VisibleLabels(w.scene())) {
        const auto seen = at100.find({screen, t->gameObject().Path(), t->text()});
        if (seen == at100.end()) continue; // the walk at 100 % did not see it so
        const float grown = LaidSize(*t, scale) / seen->second;
        const std::string what = t->gameObject().Path() + " '" + Shown(*t) + "'";
        const Engine::Rect rect = static_cast<const Engine::RectTransform&>(t->transform()).rect();
        // How tall the words would be the text size larger than at 100 % (preferred heights are at the full size).
        const float wanted = t->PreferredHeight(rect.width) * seen->second * scale / (t->fontSize() * scale);
        if (grown < 0.985f)
            w.Finding(screen + ": size: " + what + " is smaller than at 100 % (" + percent(grown) + ")");
        else if (grown < scale * 0.95f && wanted > rect.height + 1.5f)
            w.Finding(screen + ": size: " + what + " is " + percent(grown) + " of its size at 100 %: its rect is " +
                      std::to_string(std::lround(rect.height)) + " tall for words of " +
                      std::to_string(std::lround(wanted)));
    }
}

// The screen in every notation, chosen while it shows: its large amounts follow at once.
void ReadAmounts(Walker& w, const std::string& screen, std::set<std::string>& withAmounts) {
    UI::Preferences& preferences = w.Get<UI::Preferences>();
    const Utils::NumberNotation chosen = preferences.Notation();
    for (int n = 0; n < Utils::NumberNotationCount; ++n) {
        const auto notation = static_cast<Utils::NumberNotation>(n);
        preferences.SetNotation(notation);
        for (Engine::Text* t : VisibleLabels(w.scene())) {
            if (t->gameObject().name() == "notationSample") continue; // its own large number, plain on purpose
            const std::string text = Shown(*t);
            if (!Testing::LargeAmounts(text).empty()) withAmounts.insert(screen);
            if (const auto wrong = Testing::NotWrittenIn(text, notation))
                w.Finding(screen + ": numbers: " + t->gameObject().Path() + " shows " + *wrong + " in " +
                          std::string(Utils::Extensions::Description(notation)) + ": '" + text + "'");
        }
    }
    preferences.SetNotation(chosen);
}

// The settings window says what the settings hold.
void ReadSettings(Walker& w, const std::string& screen, const Walked& walked) {
    const auto said = [&](const std::string& path, const std::string& expected) {
        const auto found = App::Automation::FindObjects(w.scene(), path);
        auto* text = found.empty() ? nullptr : found.front()->GetComponentInChildren<Engine::Text>();
        const std::string shown = text ? Shown(*text) : "nothing";
        if (shown != expected) w.Finding(screen + ": settings: " + path + " says '" + shown + "', not '" + expected + "'");
    };
    int effects = 100, music = 100;
    bool asks = false;
    for (const auto& [key, value] : walked.settings) {
        if (key == "EffectsVolume") effects = value;
        if (key == "MusicVolume") music = value;
        if (key == UI::Preferences::ConfirmSpendsKey) asks = value == 1;
    }
    said("SettingsView/Card/Content/Groups/Content/effectsVolume/value", std::to_string(effects) + " %");
    said("SettingsView/Card/Content/Groups/Content/musicVolume/value", std::to_string(music) + " %");
    said("SettingsView/Card/Content/Groups/Content/textSize/textSizeButton", std::to_string(walked.textSize) + " %");
    const auto toggle = App::Automation::FindObjects(w.scene(), "SettingsView/Card/Content/Groups/Content/confirmToggle");
    auto* confirm = toggle.empty() ? nullptr : toggle.front()->GetComponent<Engine::Toggle>();
    if (!confirm || confirm->isOn() != asks)
        w.Finding(screen + ": settings: the switch 'Ask before a large spend' is not " + (asks ? "on" : "off"));
}

class LayoutCheck : public testing::TestWithParam<Walked> {};

TEST_P(LayoutCheck, EveryScreenAPlayerMeetsIsClearAndSaysWhatTheSettingsSay) {
    const Walked& walked = GetParam();
    const float scale = static_cast<float>(walked.textSize) / 100;
    std::vector<std::string> findings;
    // The sizes to compare with: the same walk at 100 %.
    Sizes at100;
    if (walked.textSize != 100) {
        std::vector<std::string> unused;
        Testing::WalkEveryScreen(unused, [&](Walker& w, const std::string& screen) { NoteSizes(w, screen, at100); },
                                 walked.settings);
    }
    Walker::Settings settings = walked.settings;
    settings.emplace_back(UI::Preferences::TextSizeKey, walked.textSize);
    std::set<std::string> looked, withAmounts;
    Testing::WalkEveryScreen(findings,
                             [&](Walker& w, const std::string& screen) {
                                 looked.insert(screen);
                                 for (const std::string& f : Testing::LayoutCheck(w.scene()))
                                     w.Finding(screen + ": " + f);
                                 if (walked.textSize != 100) ReadSizes(w, screen, scale, at100);
                                 ReadAmounts(w, screen, withAmounts);
                                 if (screen == "settings window") ReadSettings(w, screen, walked);
                             },
                             settings);
    // Where a player reads large amounts, the walk read them.
    for (const char* screen : {"late game", "late game, big purchases", "welcome back, a large forest",
                               "Summary panel, a large forest", "ForestHealth panel, a large forest",
                               "Travel panel, a large forest", "statistics window"}) {
        if (!looked.contains(screen))
            findings.push_back(std::string(screen) + ": not looked at");
        else if (!withAmounts.contains(screen))
            findings.push_back(std::string(screen) + ": numbers: no large amount shows");
    }
    for (const std::string& f : findings) ADD_FAILURE() << f;
}

// Under the address sanitizer (gcc says so one way, clang another) only 100 % is walked.
#if defined(__SANITIZE_ADDRESS__)
#define VERDALUNE_WALK_LARGER_SIZES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDALUNE_WALK_LARGER_SIZES 0
#endif
#endif
#ifndef VERDALUNE_WALK_LARGER_SIZES
#define VERDALUNE_WALK_LARGER_SIZES 1
#endif

// 100 %: the question before a large spend on, the volumes turned; the others alternate.
const Walked Walks[] = {
    {100, {{std::string(UI::Preferences::ConfirmSpendsKey), 1}, {"EffectsVolume", 70}, {"MusicVolume", 30}}},
#if VERDALUNE_WALK_LARGER_SIZES
    {125, {}},
    {150, {{std::string(UI::Preferences::ConfirmSpendsKey), 1}, {"EffectsVolume", 0}, {"MusicVolume", 100}}},
#endif
};

INSTANTIATE_TEST_SUITE_P(TextSizes, LayoutCheck, testing::ValuesIn(Walks),
                         [](const testing::TestParamInfo<Walked>& info) {
                             return "TextSize" + std::to_string(info.param.textSize);
                         });

} // namespace
