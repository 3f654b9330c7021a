/*
 * Keeps the hearts as a queue: a loss takes from the front, the extra-heart ad turns the faded
 * last heart back into two, and a win empties the queue one flying coin at a time. `hearts`
 * changes at once, so hpCount is already right while the pictures still animate. The win bonus is
 * a loop of two methods: AddBonusCoins takes a heart and starts FlyCoin, which calls AddBonusCoins
 * again on landing. The saved coins are paid in full before the first flight, so the label only
 * replays a sum already stored.
 */
#include "minigames/quiz/jax_wood_squares_hp.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "world/world.h"

namespace JaxWoodSquares {

bool JaxWoodSquaresHP::hpAdded = false;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { JaxWoodSquaresHP::hpAdded = false; }), true);

// Share of the path flown per second, so a flight lasts 1 / 1.3, about 0.77 s.
constexpr float kFlightSpeed = 1.3f;

void SetAlpha(const engine::Handle<engine::Image>& image, float a) {
    if (engine::Image* i = image.Get()) i->color.a = a;
}

// A copy of a heart beside it (same parent, layout and look).
engine::Image* CopyHeart(engine::Image* heart) {
    engine::Transform* parent = heart->transform()->parent();
    engine::GameObject* copy =
        engine::GameObject::CreateWith<engine::RectTransform>(heart->gameObject()->name, parent);
    copy->layer = heart->gameObject()->layer;
    auto* from = static_cast<engine::RectTransform*>(heart->transform());
    auto* to = static_cast<engine::RectTransform*>(copy->transform());
    // The copy gets layout, scale, sprite, colour and raycast flag and nothing else; any further
    // property set on the hearts has to be added here too.
    to->SetLayoutValues(from->anchorMin(), from->anchorMax(), from->sizeDelta(), from->anchoredPosition());
    to->SetLocalScale(from->localScale());
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = heart->sprite;
    image->color = heart->color;
    image->raycastTarget = heart->raycastTarget;
    return image;
}
}  // namespace

void JaxWoodSquaresHP::Start() { hpAdded = false; }

// The heart leaves the list at once and its picture follows: broken at 1.0 s, fading from 1.2 s,
// gone at 1.8 s.
void JaxWoodSquaresHP::RemoveHP() {
    if (hearts.empty()) return;
    engine::Handle<engine::Image> heart = hearts.front();
    hearts.erase(hearts.begin());
    engine::Handle<JaxWoodSquaresHP> self(this);
    const engine::Object* target = this;
    engine::Tweens::DelayedCall(1.0f, [this, self, heart] {
        if (!self) return;
        if (engine::Image* i = heart.Get()) i->sprite = brokenHeart;
    }).SetTarget(target);
    engine::Tweens::Value(1.0f, 0.0f, 0.6f, [heart](float a) { SetAlpha(heart, a); })
        .SetDelay(1.2f)
        .SetTarget(target)
        .OnComplete([this, self, heart] {
            if (!self) return;
            engine::Image* i = heart.Get();
            if (!i) return;
            // Tested when the fade ends. The last heart is switched off rather than destroyed,
            // because AddHP refills it and copies it.
            if (!hearts.empty()) {
                engine::Object::Destroy(i->gameObject());
            } else {
                lastHP = heart;
                i->gameObject()->SetActive(false);
            }
        });
}

bool JaxWoodSquaresHP::AddHP() {
    if (hpAdded) return false;
    // lastHP is set when the last heart's fade ends, so a call within 1.8 s of that loss also
    // returns false.
    engine::Image* last = lastHP.Get();
    if (!last) return false;  // nothing to refill: the losing end
    hearts.push_back(lastHP);
    last->gameObject()->SetActive(true);
    last->sprite = defaultHeart;
    last->color = engine::Color::White();
    // Copied after the refill, so the copy takes the whole sprite and full alpha. The count goes
    // from 0 to 2, and the copy at the front is lost first.
    hearts.insert(hearts.begin(), CopyHeart(last));
    hpAdded = true;
    return true;
}

// Pays once per component: 3 hearts at the default bonusValue add 9 coins. A saved value that
// can't be read is logged and counted as 0.
void JaxWoodSquaresHP::PayBonus() {
    if (bonusPaid_) return;
    bonusPaid_ = true;
    leftHp = hpCount();
    const int bonus = hpCount() * bonusValue;
    int coins = 0;
    try {
        coins = Kelvanto::SavedData::GetInt("Coins", 0);
    } catch (const std::exception& e) {
        engine::Log::Error(
            fmt::format("JaxWoodSquaresHP: the saved \"Coins\" is not a number: {}", e.what()));
    }
    Kelvanto::SavedData::SetInt("Coins", coins + bonus);
    engine::Log::Info(fmt::format("JaxWoodSquaresHP: {} hearts left, {} bonus coins", leftHp, bonus));
}

void JaxWoodSquaresHP::PayBonusNow() {
    if (hearts.empty()) return;
    PayBonus();
}

void JaxWoodSquaresHP::AddBonusCoins() {
    if (hearts.empty()) return;
    // Runs before the erase below, or the bonus would miss one heart. Later steps find leftHp set
    // and skip it.
    if (leftHp == 0) PayBonus();
    engine::Handle<engine::Image> heart = hearts.front();
    hearts.erase(hearts.begin());
    engine::Image* h = heart.Get();
    engine::Vector3 start = h ? h->transform()->position() : engine::Vector3{};
    start = start + engine::Vector3{0, -1, 10};
    if (engine::GameObject* fx = coinsFX.Get()) {
        fx->transform()->SetPosition(start);
        fx->SetActive(true);
    }
    if (h) {
        engine::Tweens::Value(h->color.a, 0.0f, 0.3f, [heart](float a) { SetAlpha(heart, a); })
            .SetTarget(static_cast<const engine::Object*>(this))
            .OnComplete([heart] {
                if (engine::Image* i = heart.Get()) engine::Object::Destroy(i->gameObject());
            });
    }
    StartRoutine(FlyCoin(start));
}

engine::Routine JaxWoodSquaresHP::FlyCoin(engine::Vector3 start) {
    engine::Image* coin = coinImage.Get();
    if (coin) {
        coin->gameObject()->SetActive(true);
        coin->transform()->SetPosition(start);
    }
    float t = 0;
    while (t < 1) {
        co_await engine::NextFrame{};
        t = std::min(1.0f, t + kFlightSpeed * engine::Time::deltaTime());
        // Looked up again after each wait, since the coin or its goal may be gone by then; the
        // flight still runs out its time.
        coin = coinImage.Get();
        engine::Transform* end = endPosTransf.Get();
        if (coin && end) coin->transform()->SetPosition(game::World::Parabola(start, end->position(), -1, t));
    }
    if ((coin = coinImage.Get())) coin->gameObject()->SetActive(false);
    if (engine::Text* label = textCoins.Get()) {
        int shown = 0;
        try {
            shown = std::stoi(label->text);
        } catch (const std::exception&) {
            shown = 0;
        }
        // Counts up by bonusValue, for example from 6 to 9. At 0.4 s it is shorter than a flight,
        // so it has normally finished before the next landing reads the label.
        engine::Handle<engine::Text> text = textCoins;
        engine::Tweens::Value(static_cast<float>(shown), static_cast<float>(shown + bonusValue), 0.4f,
                              [text](float v) {
                                  if (engine::Text* l = text.Get())
                                      l->text = std::to_string(static_cast<int>(std::lround(std::floor(v))));
                              })
            .SetTarget(static_cast<const engine::Object*>(this));
    }
    // With no heart left this call returns at once, which ends the chain.
    AddBonusCoins();
}

}  // namespace JaxWoodSquares
