#include "features/story/StoryFold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "features/story/StoryHandler.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Core {

namespace {

// The first line of a page's words, without its tags.
std::string FirstLine(const std::string& rich) {
    std::string plain = Engine::StripRichText(rich);
    const std::size_t end = plain.find('\n');
    if (end != std::string::npos) plain = plain.substr(0, end);
    return plain;
}

// Cuts `text` at a letter boundary so that it fits `label` on one line, with an ellipsis when cut.
void FitOneLine(Engine::Text& label, const std::string& text) {
    label.SetText(text);
    const float room = static_cast<const Engine::RectTransform&>(label.transform()).rect().width;
    if (label.PreferredWidth() <= room) return;
    std::size_t keep = text.size();
    while (keep > 0) {
        --keep;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
        std::string cut = text.substr(0, keep);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        label.SetText(cut + "\xE2\x80\xA6");
        if (label.PreferredWidth() <= room) return;
    }
}

} // namespace

float StoryFold::ReadingSeconds(std::string_view text) {
    const float letters = static_cast<float>(Engine::StripRichText(text).size());
    return std::clamp(ReadBaseSeconds + letters * ReadSecondsPerLetter, ReadMinSeconds, ReadMaxSeconds);
}

void StoryFold::OnEnable() {
    shownPages = StoryHandler::NewStoryDisplayed.Subscribe(this, &StoryFold::PageShown);
    if (height_ <= 0) height_ = open_ ? openHeight : foldedHeight;
}

void StoryFold::OnDisable() { shownPages.Reset(); }

bool StoryFold::Waiting() const { return story && !story->StoryQueue.empty(); }

void StoryFold::PageShown(const Model::StoryModel& shown) {
    readingTime_ = ReadingSeconds(shown.Description);
    Open();
}

void StoryFold::Open() {
    if (!open_) readingTime_ = std::max(readingTime_, ReadMinSeconds);
    open_ = true;
    openFor_ = 0;
}

void StoryFold::Fold() { open_ = false; }

void StoryFold::Toggle() {
    if (open_)
        Fold();
    else
        Open();
}

void StoryFold::Update(float dt) {
    const bool waiting = Waiting();
    if (waiting && !waited_) Open();
    waited_ = waiting;

    const Engine::Pointer& pointer = Engine::Pointer::Of(scene());
    untouched_ = pointer.IsDown() || pointer.PressedThisFrame() ? 0 : untouched_ + dt;
    if (open_) {
        openFor_ += dt;
        if (!waiting && openFor_ >= readingTime_ && untouched_ >= UntouchedSeconds) Fold();
    }

    // The area takes its height at once (nothing of the page lies outside the card on its way); the
    // page fades in, pressable from its first frame: a tap while it fades reaches it.
    height_ = open_ ? openHeight : foldedHeight;
    pageAlpha_ = open_ ? std::min(1.0f, pageAlpha_ + dt / FadeSeconds) : 0.0f;
    for (Engine::CanvasGroup* part : page) {
        part->SetAlpha(open_ ? std::max(pageAlpha_, 0.05f) : 0.0f);
        part->SetBlocksRaycasts(open_);
        part->SetInteractable(open_);
    }
    if (arrow) arrow->transform().SetLocalScale({1, open_ ? -1.0f : 1.0f});
    WriteStrip();
}

void StoryFold::WriteStrip() {
    if (!strip || !story || !story->storyDescription) return;
    // Open, the page speaks for itself; folded, its first words (or the news of the next).
    std::string line = Waiting() && !open_ ? std::string("A new page is waiting: tap to read it")
                       : open_             ? std::string("Story")
                                           : FirstLine(story->storyDescription->text());
    if (line == stripFor_) return;
    stripFor_ = line;
    FitOneLine(*strip, line);
}

} // namespace Verdalune::Core
