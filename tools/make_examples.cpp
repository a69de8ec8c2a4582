// penwick-make-examples FOLDER: writes the example sketches into FOLDER.
// penwick-make-examples --synthetic STROKES POINTS WIDTH HEIGHT FILE: writes
// a large page for measuring, STROKES wavy strokes of POINTS samples over a
// window of WIDTH x HEIGHT.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/sketch_file.h"
#include "tools/example_sketches.h"

namespace {

int writeSynthetic(char** argv) {
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[2 + i], &end, 10);
        if (*end != 0 || n < 1 || n > 1000000) {
            std::fprintf(stderr, "penwick-make-examples: %s is no count from 1 to 1000000\n",
                         argv[2 + i]);
            return 2;
        }
        numbers[i] = int(n);
    }
    const penwick::SaveResult saved = penwick::saveSketchFile(
        argv[6], penwick::syntheticSketch(numbers[0], numbers[1], numbers[2], numbers[3], 1));
    if (!saved) {
        std::fprintf(stderr, "penwick-make-examples: %s\n", saved.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string_view(argv[1]) == "--synthetic") return writeSynthetic(argv);
    if (argc != 2) {
        std::fputs(
            "usage: penwick-make-examples FOLDER\n"
            "       penwick-make-examples --synthetic STROKES POINTS WIDTH HEIGHT FILE\n",
            stderr);
        return 2;
    }
    const std::string folder = argv[1];
    for (const penwick::ExampleSketch& e : penwick::exampleSketches()) {
        const std::string path = folder + "/" + e.name;
        const penwick::SaveResult saved = penwick::saveSketchFile(path, e.sketch);
        if (!saved) {
            std::fprintf(stderr, "penwick-make-examples: %s\n", saved.error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
