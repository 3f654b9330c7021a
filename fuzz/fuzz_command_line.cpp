// Arbitrary argument lists are parsed or refused with one line; never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(cur);
    engine::CommandLine cl;
    std::string error;
    if (!engine::CommandLine::Parse(args, cl, error) && error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
