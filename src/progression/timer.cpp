/*
 * Counts down to a saved moment and shows the rest as text and a bar. Nothing is accumulated per
 * frame: SecondsLeft and Progress compare the dates with the wall clock on each call, after
 * InstantSeconds has put them on one scale. SetTime arms the countdown, Update redraws it, and
 * IsDone reports the end and disarms it. The static functions at the end keep the start and end
 * dates of each id in the saved data.
 */
#include "progression/timer.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "engine/text/date_parse.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"

namespace game {
namespace {

using Kelvanto::SavedData;

// These keys are part of the save format; changing them would orphan dates already stored.
std::string StartKey(int id) { return "EggStart_" + std::to_string(id); }
std::string EndKey(int id) { return "EggEnd_" + std::to_string(id); }

// An empty text counts as blank. The cast is needed because isspace is undefined for negative char
// values.
bool Blank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// At least two digits (a leading "0" up to 9).
std::string TwoDigits(long long v) { return fmt::format("{:02}", v); }

}  // namespace

// ---- countdown ----

double Timer::InstantSeconds(const engine::DateTime& date) {
    const double perSecond = static_cast<double>(engine::DateTime::TicksPerSecond);
    switch (date.kind) {
        case engine::DateTimeKind::Utc:
            return static_cast<double>(date.ticks) / perSecond;
        case engine::DateTimeKind::Local:
            return static_cast<double>(date.ToUniversalTime().ticks) / perSecond;
        case engine::DateTimeKind::Unspecified:
            break;
    }
    // The offset is the one the device reports now, not one looked up for the date. At +120
    // minutes, a wall time of 12:00 becomes 10:00 UTC.
    const int64_t offset = engine::WallClock::LocalOffsetMinutes() * engine::DateTime::TicksPerMinute;
    return static_cast<double>(date.ticks - offset) / perSecond;
}

double Timer::SecondsLeft() const {
    // With 30 minutes to the target and skipMinutes at 20, this gives 600.
    return InstantSeconds(targetTime) - InstantSeconds(engine::WallClock::Now()) - skipMinutes * 60.0;
}

double Timer::Progress(double extraSeconds) const {
    const double length = InstantSeconds(targetTime) - InstantSeconds(startTime);
    // Written as a negation so that a NaN length is refused too, along with zero and reversed
    // dates.
    if (!(length > 0)) return 0;
    const double passed =
        InstantSeconds(engine::WallClock::Now()) + skipMinutes * 60.0 + extraSeconds - InstantSeconds(startTime);
    // For a 3600 s countdown, 900 s in, with extraSeconds 1200, this is 2100 / 3600, about 0.58.
    return passed / length;
}

std::string Timer::FormatTimeLeft(double seconds, bool monospacePrefix) {
    // A value that is not finite is shown as zero, since converting it to an integer below would
    // be undefined.
    const double r = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    long long s = static_cast<long long>(std::ceil(std::fmod(r, 60.0)));
    long long m = static_cast<long long>(std::trunc(r / 60.0));
    // The carry must come before the hours are split off: 3599.5 s gives 59 min and 60 s, then 60
    // min and 0 s, and finally 01:00:00.
    if (s == 60) {
        s = 0;
        m += 1;
    }
    long long h = 0;
    if (m >= 60) {
        h = m / 60;
        m %= 60;
    }
    std::string text = monospacePrefix ? kTextPrefix : "";
    if (h >= 1) text += TwoDigits(h) + ":";
    return text + TwoDigits(m) + ":" + TwoDigits(s);
}

// Arms IsDone again, even after an earlier countdown has ended. skipMinutes is not reset here, so
// a value set before still counts against the new dates.
void Timer::SetTime(const engine::DateTime& target, const engine::DateTime& start) {
    targetTime = target;
    startTime = start;
    started = true;
    showing = true;
    UpdateText();
}

bool Timer::IsDone() {
    // Clearing started is what makes the report happen once; SetTime sets it again. The check does
    // not depend on showing, so a hidden countdown still ends.
    if (!started || SecondsLeft() > 0) return false;
    started = false;
    return true;
}

void Timer::UpdateText() {
    stringBuilder = FormatTimeLeft(SecondsLeft(), true);
    if (engine::WorldText* label = timerText.Get()) label->text = stringBuilder;
    if (engine::Transform* bar = progressBar.Get(); bar && showing) {
        const double e = Progress();
        // Progress returns 0 for a countdown without length; the check keeps the bar's last scale
        // instead of collapsing it.
        if (InstantSeconds(targetTime) - InstantSeconds(startTime) > 0)
            bar->SetLocalScale({static_cast<float>(e), 1, 1});
    }
}

void Timer::Show() {
    showing = true;
    if (engine::WorldText* label = timerText.Get()) label->SetEnabled(true);
    if (engine::GameObject* b = box.Get())
        if (auto* sprite = b->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(true);
    // The bar's parent is switched, so whatever else hangs under that parent appears with the bar.
    // Hide mirrors each step.
    if (engine::Transform* bar = progressBar.Get())
        if (engine::Transform* parent = bar->parent()) parent->gameObject()->SetActive(true);
}

void Timer::Hide() {
    showing = false;
    if (engine::WorldText* label = timerText.Get()) label->SetEnabled(false);
    if (engine::GameObject* b = box.Get())
        if (auto* sprite = b->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    if (engine::Transform* bar = progressBar.Get())
        if (engine::Transform* parent = bar->parent()) parent->gameObject()->SetActive(false);
}

// ---- lifecycle ----

void Timer::Awake() {
    engine::Transform* t = transform();
    engine::Transform* parent = t->parent();
    // An object whose parent is a root becomes a root itself.
    t->SetParent(parent ? parent->parent() : nullptr, true);
    stringBuilder.clear();
}

void Timer::Start() {
    transform()->SetLocalScale({1, 1, 1});
    auto* collider = gameObject()->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({1.25f, 0.8f});
    collider->SetIsTrigger(true);
    // SetTime or Hide may have run before Start, so the box begins in the state that showing has
    // now.
    collider->SetEnabled(showing);
    timerCollider = collider;
}

void Timer::Update() {
    if (engine::BoxCollider2D* collider = timerCollider.Get()) collider->SetEnabled(showing);
    UpdateText();
}

// ---- saved hatch dates ----

std::string Timer::DateToString(const engine::DateTime& date) { return engine::FormatRoundTrip(date); }

void Timer::SetDateTime(const std::string& key, const engine::DateTime& date) {
    SavedData::SetString(key, DateToString(date));
}

void Timer::SetEggStartHatchTime(int id, const engine::DateTime& date) { SetDateTime(StartKey(id), date); }
void Timer::SetEggEndHatchTime(int id, const engine::DateTime& date) { SetDateTime(EndKey(id), date); }

engine::DateTime Timer::GetEggStartHatchTime(int id) {
    engine::DateTime date;
    // The result is ignored: an id with nothing saved gives the minimum date, and unreadable text
    // gives whatever the tolerant parse makes of it.
    TryGetUnfixedDateTime(StartKey(id), date);
    return date;
}

engine::DateTime Timer::GetEggEndHatchTime(int id) {
    engine::DateTime date;
    TryGetUnfixedDateTime(EndKey(id), date);
    return date;
}

// The return value tells whether the text was understood exactly; date is written in every case.
bool Timer::TryGetUnfixedDateTime(const std::string& key, engine::DateTime& date) {
    const std::string text = SavedData::GetString(key, "");
    if (Blank(text)) {
        date = engine::DateTime{};
        return true;
    }
    engine::DateTime exact;
    if (engine::TryParseDateExact(text, DATE_ISO_FORMAT, engine::Culture::Invariant(), exact)) {
        date = exact;
        return true;
    }
    date = Kelvanto::SystemUtils::DateTimeParse(text, engine::WallClock::Now());
    return false;
}

}  // namespace game
