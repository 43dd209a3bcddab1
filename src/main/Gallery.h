#pragma once
// `verdalune --gallery FILE.png [--window] [--frames N] [--size WxH]`: draws the
// widget gallery headless into FILE.png, or shows it in a window (and saves the
// last frame when the window closes or after N frames).

#include "CommandLine.h"

namespace Verdalune {

int RunGallery(const CommandLine& line);

} // namespace Verdalune
