/*
 * Fills both lines of the speed-up offer from one reading of a ball's timer, so they differ by
 * just the skipped time. A null timer leaves the lines as they are, and missing labels or bars are
 * passed over.
 */
#include "progression/speed_up_timer.h"

#include "engine/core/date_time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/timer.h"

namespace game {

void SpeedUpTimer::Init(const Timer* ballTimer) {
    if (!ballTimer) return;
    const double length =
        Timer::InstantSeconds(ballTimer->targetTime) - Timer::InstantSeconds(ballTimer->startTime);
    const double r = ballTimer->SecondsLeft();
    if (TimerCanvas* now = timer.Get()) {
        if (engine::Text* text = now->timeLeft.Get()) text->text = Timer::FormatTimeLeft(r, false);
        if (engine::Image* bar = now->progressBar.Get(); bar && length > 0)
            bar->SetFillAmount(static_cast<float>(ballTimer->Progress()));
    }
    if (TimerCanvas* after = timerSpeedUp.Get()) {
        // With 1500 s left the second line reads 05:00; at 1200 s or less the skip covers the rest
        // and the text is fixed.
        const double r2 = r - kSkipSeconds;
        engine::Text* text = after->timeLeft.Get();
        engine::Image* bar = after->progressBar.Get();
        if (r2 > 0) {
            if (text) text->text = Timer::FormatTimeLeft(r2, false);
            if (bar && length > 0) bar->SetFillAmount(static_cast<float>(ballTimer->Progress(kSkipSeconds)));
        } else {
            if (text) text->text = "00:00";
            if (bar) bar->SetFillAmount(0);
        }
    }
}

}  // namespace game
