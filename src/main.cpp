// The partyhouse program: parses the command line, loads the deployment settings, picks the
// persistent data folder and runs the game in a window, or headless with --headless.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "ads/sdk/vendra_bridge_stand_in.h"
#include "engine/app/command_line.h"
#include "engine/app/headless_runner.h"
#include "engine/app/input_script.h"
#include "engine/app/window_runner.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/java_interop.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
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

engine::DateTime ClockAt(const engine::CommandLine::Clock& start, double gameSeconds) {
    engine::DateTime t;
    t.ticks = engine::DateTime::UnixEpochTicks + start.unixMilliseconds * engine::DateTime::TicksPerMillisecond +
              static_cast<int64_t>(std::llround(gameSeconds * 1000.0)) * engine::DateTime::TicksPerMillisecond;
    t.kind = engine::DateTimeKind::Utc;
    return t;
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
        std::printf("%s\n%s\n", engine::CommandLine::Usage(), engine::CommandLine::Help());
        return 0;
    }
    // The input file is checked whole before anything runs.
    std::optional<engine::InputScriptPlayer> player;
    if (!cl.inputFile.empty()) {
        engine::InputScript script;
        if (!engine::InputScript::LoadFile(cl.inputFile, script, error)) return Fail(error);
        player.emplace(std::move(script));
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
    if (cl.seed) engine::Random::InitState(*cl.seed);
    if (cl.seed || cl.clock || player) engine::Application::SetRepeatable(true);
    // A scripted clock starts at the given instant and moves only with game time, so a run repeats.
    std::shared_ptr<engine::FakeWallClock> clock;
    if (cl.clock) {
        clock = std::make_shared<engine::FakeWallClock>(ClockAt(*cl.clock, 0), cl.clock->offsetMinutes);
        engine::WallClock::SetSource(clock);
    }
    auto beforeFrame = [&](double gameSeconds) {
        if (clock) clock->SetUtcNow(ClockAt(*cl.clock, gameSeconds));
        if (player) player->BeforeFrame(gameSeconds);
    };
    // The own ad network's native library is Java on Android; here a stand-in plays it.
    engine::JavaInterop::Set(std::make_shared<Kelvanto::Ads::VendraBridgeStandIn>(
        Kelvanto::SimulatedAdNetwork::FromSettings("KelvAds", Kelvanto::AdService::SERVICE_KELVANTO)));
    game::RegisterScenes();
    if (cl.headless) {
        engine::HeadlessOptions headless;
        headless.seconds = *cl.seconds;
        headless.beforeFrame = beforeFrame;
        return engine::RunHeadless(headless);
    }
    engine::WindowOptions window;
    window.seconds = cl.seconds;
    window.screenshotFile = cl.screenshotFile;
    window.fixedFrames = player.has_value();
    window.beforeFrame = beforeFrame;
    return engine::RunWindow(window);
}
