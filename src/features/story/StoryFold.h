#pragma once
// The story area as a strip that opens: folded, one line (the page's first words,
// or that a new page waits); open, the page with its picture and the next-page
// button. It opens by itself when a page starts waiting or a page is shown, and
// folds by itself once nothing waits, the page has had its time to be read and
// the player has not touched the screen for a moment; a tap on its strip opens
// or folds it at any time. The screen's layout takes its height as it moves.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/StoryModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {

class StoryHandler;

class StoryFold : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.StoryFold";

    // Set by the template.
    StoryHandler* story = nullptr;
    std::vector<Engine::CanvasGroup*> page; // the open page's parts: shown and pressable only while open
    Engine::Text* strip = nullptr;       // the folded line
    Engine::Image* arrow = nullptr;      // points down while folded, up while open
    float foldedHeight = 84, openHeight = 340;

    // Seconds to read a page: a base and a little per letter, within bounds.
    static constexpr float ReadBaseSeconds = 4, ReadSecondsPerLetter = 0.045f;
    static constexpr float ReadMinSeconds = 6, ReadMaxSeconds = 14;
    // How long the screen must be left alone before the page folds away.
    static constexpr float UntouchedSeconds = 1;
    static constexpr float FadeSeconds = 0.2f; // the open page's fade in

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void Open();
    void Fold();
    // The strip's tap.
    void Toggle();
    bool IsOpen() const { return open_; }
    // The height the area takes now.
    float CurrentHeight() const { return height_; }
    // The seconds a page of this text is given to be read.
    static float ReadingSeconds(std::string_view text);

private:
    void PageShown(const Model::StoryModel& shown);
    void WriteStrip();
    bool Waiting() const;

    bool open_ = false;
    float height_ = 0;
    float pageAlpha_ = 0;
    float openFor_ = 0;      // seconds since it opened or a page was shown in it
    float readingTime_ = ReadMinSeconds;
    float untouched_ = 0;    // seconds since the last press anywhere
    bool waited_ = false;    // a page waited at the last look
    std::string stripFor_;   // the line the strip was last given
    Engine::Subscription shownPages;
};

} // namespace Verdalune::Core
