#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include "foundation/save_test_support.h"
#include "foundation/saved_data.h"

#ifndef SAVE_CRASH_CHILD
#error "SAVE_CRASH_CHILD must name the save_crash_child program"
#endif

extern char** environ;

namespace Kelvanto {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The child program with its standard output on a pipe.
class Child {
public:
    explicit Child(const std::string& folder) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = SAVE_CRASH_CHILD;
        char* args[] = {program.data(), const_cast<char*>(folder.c_str()), nullptr};
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        fd = fds[0];
    }
    ~Child() {
        Kill();
        if (fd >= 0) ::close(fd);
    }
    bool started() const { return pid > 0; }

    // The next whole line, waiting until the deadline; false when none came (or the pipe closed).
    bool ReadLine(std::string& line, Clock::time_point deadline) {
        for (;;) {
            if (auto at = buffer.find('\n'); at != std::string::npos) {
                line = buffer.substr(0, at);
                buffer.erase(0, at + 1);
                return true;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return false;
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready <= 0) return false;
            char chunk[4096];
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

class SaveCrashTest : public savetest::SaveTest {};

// The child saves in a loop and is killed at random moments, about a hundred times: each next start
// must find the last save that completed or the one in progress, never an older one and never a
// fresh install. Every tenth round starts in an empty folder and kills the child around its very
// first save.
TEST_F(SaveCrashTest, AKilledSaveNeverCostsACompletedOne) {
    std::mt19937 rng(20240601);
    int lastCompleted = -1;  // counter of the last completed save in the folder; -1: no save yet
    std::string playerId;
    int roundsWithSave = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool fresh = round % 10 == 0;
        if (fresh) {
            for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
            lastCompleted = -1;
            playerId.clear();
        }
        Child child(folder);
        ASSERT_TRUE(child.started());
        std::string line;
        const auto startDeadline = Clock::now() + std::chrono::seconds(20);
        ASSERT_TRUE(child.ReadLine(line, startDeadline));
        ASSERT_EQ(line, "start");
        if (!fresh) {
            // Into the save loop first, then a random moment of it.
            ASSERT_TRUE(child.ReadLine(line, startDeadline));
            std::istringstream in(line);
            int counter = -1;
            in >> counter >> playerId;
            lastCompleted = counter;
        }
        const auto killAt = Clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(
                                               0, fresh ? 60000 : 100000)(rng));
        while (child.ReadLine(line, killAt)) {
            std::istringstream in(line);
            in >> lastCompleted >> playerId;
        }
        child.Kill();
        // Lines already in the pipe came from saves that completed before the kill.
        while (child.ReadLine(line, Clock::now())) {
            std::istringstream in(line);
            in >> lastCompleted >> playerId;
        }

        Relaunch();
        SavedData::Init();
        const int loaded = SavedData::GetInt("counter", 0);
        // The preferences mirror stands in for a save file that is gone: a killed save must never
        // leave the folder so (the mirror's values would hide the loss).
        EXPECT_EQ(CountLines("continuing from the preferences mirror"), 0) << "the save file was not read";
        EXPECT_TRUE(AnalyticsEvents().empty()) << "a recovery was needed";
        if (lastCompleted >= 0) {
            ++roundsWithSave;
            EXPECT_FALSE(SavedData::first_run) << "a completed save was lost";
            EXPECT_EQ(SavedData::player_id, playerId);
            EXPECT_GE(loaded, lastCompleted) << "an older save came back";
            EXPECT_LE(loaded, lastCompleted + 1);
        }
        if (lastCompleted > 0) {  // a save with the counter in it completed (the start-up save has none)
            const auto& pairs = SavedData::pairs();
            EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == "counter"; }))
                << "the counter came from the preferences mirror, not from a save file";
        }
        // This start saved too: the next child goes on from here.
        lastCompleted = loaded;
        playerId = SavedData::player_id;
        if (HasFailure()) break;
    }
    EXPECT_GE(roundsWithSave, 90);
}

// A reader that opens saved_data.json at any instant of a save must find a whole save: the old
// one or the new one, never no file and never one being written. The folder's change events are
// read through many saves (the kernel queues every one, so no instant goes unseen): the main
// file's name may only ever be replaced in one step.
TEST_F(SaveCrashTest, AMainFileIsThereAtEveryInstantOfASave) {
    const std::string mainName = SavedData::SAVED_DATA_FILE;
    SavedData::Init();  // the first save makes the main file
    ASSERT_TRUE(Has(mainName));
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_GE(::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY),
              0)
        << std::strerror(errno);

    bool present = true;
    int gone = 0;         // moments the main file's name stood for no file
    int writtenInPlace = 0;
    int replaced = 0;     // new main files that took the name
    auto drain = [&] {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len == 0 || mainName != e->name) continue;
                if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    if (present) ++gone;
                    present = false;
                }
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    present = true;
                    ++replaced;
                }
                if (e->mask & IN_MODIFY) ++writtenInPlace;
            }
        }
    };
    constexpr int kSaves = 20;
    for (int i = 1; i <= kSaves; ++i) {
        SavedData::SetInt("counter", i);
        SavedData::SetString("filler" + std::to_string(i % 7), std::string(static_cast<size_t>(i * 37), 'x'));
        ASSERT_TRUE(SavedData::Save());
        drain();
    }
    ::close(fd);
    EXPECT_EQ(gone, 0) << "moments without a main file";
    EXPECT_EQ(writtenInPlace, 0) << "the main file was written in place";
    EXPECT_TRUE(present);
    EXPECT_EQ(replaced, kSaves) << "the watcher saw every save";
}

}  // namespace
}  // namespace Kelvanto
