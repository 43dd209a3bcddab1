// Build step: writes the game's icon into a hicolor icon theme tree,
// DIR/<N>x<N>/apps/NAME.png for every size given.
// Usage: verdalune_icons DIR NAME SIZE...
#include "art/AppIcon.h"
#include "engine/render/Png.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// Takes the sizes one at a time, checking each just before its picture is made and written, so a
// bad size late in the list ends the run with the earlier files already on disk. Exit code 2 means
// bad arguments, 1 a failed write.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: verdalune_icons DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // Parsing stops at the first character that is no digit, so "48px" yields 48 without an
        // error; only the end check turns it down.
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "verdalune_icons: '%s' is no icon size (16 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string each = std::to_string(size) + "x" + std::to_string(size);
        std::error_code error;
        // With an error code passed in, a file system failure does not throw, and folders already
        // there are no error.
        std::filesystem::create_directories(dir / each / "apps", error);
        const auto path = (dir / each / "apps" / (name + ".png")).string();
        if (const auto written = Verdalune::Engine::WritePng(Verdalune::Art::MakeAppIcon(size), path); !written) {
            std::fprintf(stderr, "verdalune_icons: %s\n", written.error().c_str());
            return 1;
        }
    }
    return 0;
}
