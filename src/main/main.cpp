// The executable. The headless runner and the window come with the engine layers.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    std::fprintf(stderr, "verdalune: no game mode is built yet (%d arguments ignored)\n", argc - 1);
    return 2;
}
