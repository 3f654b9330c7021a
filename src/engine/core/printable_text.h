#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (file contents, parser messages that quote them, paths) made safe to print in a
// log line: control characters, DEL and every byte that is not part of valid UTF-8 become \xNN
// (two upper-case hex digits); valid UTF-8 and tabs stay as they are. A raw byte of a damaged file
// then shows as \xFF instead of reaching the terminal.
std::string PrintableText(std::string_view text);

// Length of the valid UTF-8 sequence at s[i] (2 to 4 bytes), or 0: the strict rules a JSON parser
// applies (no overlong forms, no surrogates, nothing above U+10FFFF). Past the end reads as 0.
size_t Utf8SequenceLength(std::string_view s, size_t i);

}  // namespace engine
