#pragma once

namespace Kelvanto {

// The placement keywords of the ads (stand-in: the ones the house uses so far).
class AdLocation {
public:
    static constexpr const char* KEYWORD_START_PANEL = "start_panel";
};

}  // namespace Kelvanto
