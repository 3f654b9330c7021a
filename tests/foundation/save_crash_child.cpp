// Saves in a loop until it is killed, for the crash test of the save store.
// Usage: save_crash_child DATA_DIR
// Prints "start" before the store starts, then "<counter> <player id>" after every save that has
// returned (the start-up save first), so whoever kills it knows the last completed save.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/persistent_data.h"
#include "foundation/app_analytics_sdk.h"
#include "foundation/saved_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_crash_child DATA_DIR\n");
        return 2;
    }
    using Kelvanto::SavedData;
    engine::Log::SetEchoToStderr(false);
    engine::PersistentData::SetPath(argv[1]);
    Kelvanto::AppAnalyticsSdk::Set(std::make_shared<Kelvanto::RecordingAppAnalyticsSdk>());
    auto report = [](int counter) {
        std::printf("%d %s\n", counter, SavedData::player_id.c_str());
        std::fflush(stdout);
    };
    std::printf("start\n");
    std::fflush(stdout);
    SavedData::Init();
    int counter = SavedData::GetInt("counter", 0);
    report(counter);
    for (;;) {
        ++counter;
        SavedData::SetInt("counter", counter);
        // Keys that come and change size, so that files differ in length from save to save.
        SavedData::SetString("filler" + std::to_string(counter % 40),
                             std::string(static_cast<size_t>(counter % 300), 'x'));
        if (SavedData::Save()) report(counter);
    }
}
