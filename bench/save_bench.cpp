// The cost of one save of the save store against the disk work it cannot avoid.
//
// BM_SaveVersusRawWrite: each iteration saves a 1,000-key store once (the file text built, written
// to the temp file and flushed, parsed back, then linked and renamed into place with the folder
// flushed) and, separately timed, writes and flushes the same bytes to a file once. The counters
// give both times and their ratio; the benchmark's own time is the save's.
// BM_FullSave also counts what SavedData::Save adds: the identity keys and flushing the
// preferences store that mirrors every key.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/storage/persistent_data.h"
#include "foundation/app_analytics_sdk.h"
#include "foundation/durable_file.h"
#include "foundation/saved_data.h"

namespace {

using Kelvanto::SavedData;

// A fresh store of 1,000 keys in its own folder (removed again on destruction).
class Store {
public:
    Store() {
        char pattern[] = "/tmp/partyhouse-save-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
        engine::PersistentData::SetPath(folder);
        SavedData::Init();
        for (int i = 0; i < 1000; ++i)
            SavedData::SetString("key_" + std::to_string(i),
                                 "value " + std::to_string(i * 7919) + " of the store");
        SavedData::Save();
    }
    ~Store() {
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

void BM_SaveVersusRawWrite(benchmark::State& state) {
    Store store;
    std::string bytes = SavedData::BuildFileText();
    SavedData::AddPadding(bytes);
    const std::string rawPath = store.folder + "/raw.json";
    std::string error;
    using Clock = std::chrono::steady_clock;
    double saveSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string text = SavedData::BuildFileText();
        if (!SavedData::SaveToFile(text)) state.SkipWithError("save failed");
        auto t1 = Clock::now();
        if (!Kelvanto::DurableFile::WriteAndSync(rawPath, bytes, error)) state.SkipWithError(error.c_str());
        auto t2 = Clock::now();
        saveSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveSeconds / n * 1e3;
    state.counters["raw_write_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? saveSeconds / rawSeconds : 0;
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveVersusRawWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FullSave(benchmark::State& state) {
    Store store;
    for (auto _ : state) SavedData::Save();
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond);

}  // namespace
