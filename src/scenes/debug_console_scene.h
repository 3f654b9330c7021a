#pragma once

namespace game {

// The hidden debug console on its own persistent overlay canvas (made by the intro scene, so it
// lives for the whole run): the tap target, the unlock field, the pages and their row templates.
void BuildDebugConsole();

// A scene's diagnostics: its frame-rate tracker and the frame-time monitor.
void BuildSceneDiagnostics();

}  // namespace game
