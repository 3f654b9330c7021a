#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_animation.h"
#include "furniture_room_fixture.h"
#include "world/doll_types.h"

namespace game::testing {

// The real house room with up to three saved dolls, waiting apart from the furniture, for the
// pieces that seat two dolls, its furniture unlocked; `unlockGifts` also shows the pool and the
// foosball table, right of the first room width.
class SeatRoomTest : public FurnitureRoomTest {
protected:
    std::vector<DollBehaviour*> EnterRoomWithDolls(int count, bool unlockGifts = false) {
        using Kelvanto::SavedData;
        for (int type = 0; type < count; ++type) {
            const std::string name = DollTypesName(type);
            SavedData::SetInt(name, 1);
            SavedData::SetInt(name + "Number", type);
            SavedData::SetInt("dollId " + std::to_string(type) + "_first_time_appear", 1);
            SavedData::SetString(name + "x", std::to_string(-2.0f + 2.0f * static_cast<float>(type)));
            SavedData::SetString(name + "z", "-2");
        }
        UnlockFurniture(unlockGifts);
        World::inGame = true;
        world().GameStarted();
        Step();
        std::vector<DollBehaviour*> dolls;
        for (const auto& h : world().dolls)
            if (DollBehaviour* d = h.Get()) {
                Hold(d);
                dolls.push_back(d);
            }
        return dolls;
    }

    static std::string Animation(const DollBehaviour* doll) {
        const engine::AnimationState* st = doll->skeletonAnimation->state();
        const engine::TrackEntryPtr current = st ? st->GetCurrent(0) : nullptr;
        return current ? current->animationName() : "";
    }

    // Times an effect started (its two generated clips).
    static int Starts(const std::string& effect) {
        int n = 0;
        for (const engine::AudioEvent& e :
             engine::Audio::recording()->EventsOf(engine::AudioEvent::Kind::Start))
            n += e.clip == effect + "_1" || e.clip == effect + "_2";
        return n;
    }
};

// Every animation a skeleton starts on track 0, with the game time it started.
struct StartLog {
    struct Started {
        std::string name;
        float time;
    };
    std::vector<Started> started;
    engine::ListenerId id = 0;
    engine::Handle<engine::SkeletonAnimation> skeleton;

    explicit StartLog(engine::SkeletonAnimation* s) : skeleton(s) {
        s->Initialize();
        id = s->state()->onStart.Subscribe([this](engine::TrackEntry& e) {
            if (e.trackIndex() == 0 && !e.IsEmptyAnimation())
                started.push_back({e.animationName(), engine::Time::time()});
        });
    }
    StartLog(const StartLog&) = delete;
    StartLog& operator=(const StartLog&) = delete;
    ~StartLog() {
        if (skeleton && skeleton->state()) skeleton->state()->onStart.Unsubscribe(id);
    }
    bool Saw(const std::string& name) const {
        for (const Started& s : started)
            if (s.name == name) return true;
        return false;
    }
    // Time of the first start of `name` (-1: none).
    float First(const std::string& name) const {
        for (const Started& s : started)
            if (s.name == name) return s.time;
        return -1;
    }
};

}  // namespace game::testing
