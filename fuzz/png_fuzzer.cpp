// Feeds arbitrary bytes to the PNG reader; see fuzz/png_checks.h for what
// must hold.
#include <cstdio>
#include <cstdlib>

#include "fuzz/png_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = penwick::checks::checkPngInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "png reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
