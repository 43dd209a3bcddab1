#pragma once
// `verdalune --gallery FILE.png [--window] [--frames N] [--size WxH]`: draws the
// widget gallery headless into FILE.png, or shows it in a window (and saves the
// last frame when the window closes or after N frames).

namespace Verdalune {

int RunGallery(int argc, char** argv);

} // namespace Verdalune
