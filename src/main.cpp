// The partyhouse program: parses the command line, loads the deployment settings, picks the
// persistent data folder and runs the game in a window, or headless with --headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/headless_runner.h"
#include "engine/app/window_runner.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "engine/text/culture.h"
#include "scenes/scenes.h"

namespace {
// The current culture follows the desktop locale (LC_ALL, LC_MESSAGES, LANG), as a phone's does its
// system language; "C", "POSIX" or an unknown name keep the invariant culture.
void SetCultureFromLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string name(v);
        name = name.substr(0, name.find_first_of(".@"));
        if (name == "C" || name == "POSIX" || name.empty()) return;
        for (char& ch : name)
            if (ch == '_') ch = '-';
        if (engine::Culture::Find(name)) engine::Culture::SetCurrent(name);
        return;
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "partyhouse: %s\n", message.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::CommandLine cl;
    std::string error;
    if (!engine::CommandLine::Parse(args, cl, error))
        return Fail(error + " (" + engine::CommandLine::Usage() + ")");
    if (cl.help) {
        std::printf("%s\n", engine::CommandLine::Usage());
        return 0;
    }

    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    bool loaded = cl.settingsFile.empty() ? engine::Settings::LoadDefault(error)
                                          : engine::Settings::LoadFile(cl.settingsFile, error);
    if (!loaded) return Fail(error);
    if (!cl.dataDir.empty()) engine::PersistentData::SetPath(cl.dataDir);
    if (!engine::PersistentData::EnsureExists())
        return Fail("cannot create the data folder '" + engine::PersistentData::Path() + "'");

    if (cl.headless && !cl.seconds) return Fail("--headless needs --seconds S");

    SetCultureFromLocale();
    game::RegisterScenes();
    if (cl.headless) return engine::RunHeadless(*cl.seconds);
    engine::WindowOptions window;
    window.seconds = cl.seconds;
    window.screenshotFile = cl.screenshotFile;
    return engine::RunWindow(window);
}
