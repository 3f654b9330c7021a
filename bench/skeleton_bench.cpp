// Per-frame cost of the skeletal-animation runtime: skeletons advancing and firing events.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace {

using namespace engine;

// A doll-like skeleton: 12 slots, two skins, a short looping dance with many events and a
// furniture animation with a loopEvent -> endEvent section.
std::string DataText() {
    std::string slots, skin;
    for (int i = 0; i < 12; ++i) {
        std::string n = "slot" + std::to_string(i);
        // The separator is empty for slot 0 and a comma afterwards, so the joined JSON list has no
        // stray comma. Each slot shows an attachment of its own name, which the skin text must
        // therefore define.
        slots += std::string(i ? "," : "") + "{\"name\": \"" + n + "\", \"attachment\": \"" + n + "\"}";
        skin += std::string(i ? "," : "") + "\"" + n + "\": [\"" + n + "\"]";
    }
    std::string events;
    // Beats fall at 0, 0.06 and so on up to 0.42, all inside the 0.5 second dance, so a full loop
    // passes all eight.
    for (int i = 0; i < 8; ++i)
        events += std::string(i ? "," : "") + "{\"name\": \"beat" + std::to_string(i) +
                  "\", \"time\": " + std::to_string(i * 0.06) + "}";
    return "{\"name\": \"benchdoll\", \"slots\": [" + slots + "], \"skins\": {\"default\": {" + skin +
           "}, \"front\": {" + skin +
           "}}, \"animations\": {"
           "\"dance\": {\"duration\": 0.5, \"events\": [" +
           events +
           "]},"
           "\"bed\": {\"duration\": 2, \"events\": [{\"name\": \"startEvent\", \"time\": 0},"
           "{\"name\": \"loopEvent\", \"time\": 0.4}, {\"name\": \"skin-front\", \"time\": 0.6},"
           "{\"name\": \"endEvent\", \"time\": 1.2}]}}}";
}

// 10 skeleton components, half dancing, half looping a furniture section by jumping back from
// endEvent to loopEvent; every event goes to a handler. One iteration = one frame.
void BM_TenSkeletonsOneFrame(benchmark::State& state) {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    // Parsed once, before timing starts, and handed to all ten components.
    auto data = SkeletonData::FromJsonText(DataText(), "benchdoll");
    // The handlers hold a reference to this local, so no frame may run them after the function
    // returns.
    long events = 0;
    for (int i = 0; i < 10; ++i) {
        auto* anim = GameObject::Create("doll")->AddComponent<SkeletonAnimation>();
        anim->SetSkeletonData(data);
        anim->skeleton()->SetSkin("front");
        AnimationState* st = anim->state();
        Skeleton* sk = anim->skeleton();
        if (i % 2 == 0) {
            st->SetAnimation(0, "dance", true);
            st->onEvent.Subscribe([&events](TrackEntry&, const SkeletonEvent&) { ++events; });
        } else {
            st->SetAnimation(0, "bed", true);
            st->onEvent.Subscribe([&events, st, sk](TrackEntry& t, const SkeletonEvent& e) {
                ++events;
                if (e.name == "endEvent") {
                    // 0.4 is the time of loopEvent and endEvent sits at 1.2, so the section
                    // repeats every 0.8 seconds, about 48 frames, and playback turns back before
                    // the animation's 2 second end.
                    t.SetTrackTime(0.4f);
                    // A zero step adds no time; together with Apply it poses the skeleton at the
                    // new track time within the same frame, while the event is still being
                    // delivered.
                    st->Update(0);
                    st->Apply(*sk);
                }
            });
        }
    }
    FrameLoop::Step(1.0f / 60);  // Start
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    // The untimed step above also ran the handlers, hence the extra frame in the divisor: 600
    // iterations are divided by 601.
    state.counters["events/frame"] =
        benchmark::Counter(static_cast<double>(events) / (state.iterations() + 1));
    ProcessState::ResetAll();
}
BENCHMARK(BM_TenSkeletonsOneFrame);

// The same ten skeletons' runtime work alone (state update and apply), without the frame loop.
void BM_TenStatesUpdateAndApply(benchmark::State& state) {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    auto data = SkeletonData::FromJsonText(DataText(), "benchdoll");
    // Held by pointer, so the raw st captured below stays valid when the vector grows.
    std::vector<std::unique_ptr<AnimationState>> states;
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    long events = 0;
    for (int i = 0; i < 10; ++i) {
        states.push_back(std::make_unique<AnimationState>(data));
        skeletons.push_back(std::make_unique<Skeleton>(data));
        AnimationState* st = states.back().get();
        st->SetAnimation(0, i % 2 ? "bed" : "dance", true);
        st->onEvent.Subscribe([&events, st](TrackEntry& t, const SkeletonEvent& e) {
            ++events;
            // Unlike the handler in the frame benchmark, this only moves the track time; the next
            // Update and Apply carry on from there.
            if (e.name == "endEvent") t.SetTrackTime(0.4f);
        });
    }
    for (auto _ : state)
        for (int i = 0; i < 10; ++i) {
            states[i]->Update(1.0f / 60);
            states[i]->Apply(*skeletons[i]);
        }
    benchmark::DoNotOptimize(events);
    // Destroys the states, and the handlers subscribed to them, while the counter they refer to
    // still exists.
    states.clear();
    ProcessState::ResetAll();
}
BENCHMARK(BM_TenStatesUpdateAndApply);

}  // namespace
