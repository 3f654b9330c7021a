// Decodes a PNG file in full and prints its size as "W H"; exit 1 (and the reason on stderr) when
// the file is missing or does not decode. Used by run_script.sh's `png` directive.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/png.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_info FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "png_info: no file %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!engine::Png::Decode(bytes, w, h, rgba, &error)) {
        std::fprintf(stderr, "png_info: %s does not decode (%s)\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("%d %d\n", w, h);
    return 0;
}
