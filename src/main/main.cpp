// The executable: picks a mode from the command line. Each mode lives in its own file.
#include "ArtSheet.h"
#include "Gallery.h"
#include "GameWindow.h"
#include "Headless.h"

#include <string_view>

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--art-sheet") return Verdalune::RunArtSheet(argc, argv);
    if (argc >= 2 && std::string_view(argv[1]) == "--gallery") return Verdalune::RunGallery(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--headless") return Verdalune::RunHeadless(argc, argv);
    return Verdalune::RunGameWindow(argc, argv);
}
