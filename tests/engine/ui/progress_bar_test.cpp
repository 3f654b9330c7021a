/*
 * Checks a progress bar that passes its value on to a fill image and a percent label, raising a
 * change event on each step below one and a done event on each step from then on. Listeners in the
 * fixture write both into one log, which shows their order and number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class ProgressBarTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* frame = MakeImage("bar", canvas->transform(), {}, {300, 30});
        bar = frame->gameObject()->AddComponent<ProgressBar>();
        bar->fill = MakeImage("fill", frame->transform(), {}, {300, 30});
        bar->label = MakeRect("label", frame->transform(), {}, {300, 30})->gameObject()->AddComponent<Text>();
        // Four characters keep two decimals: "0.290000" becomes "0.29".
        bar->onChange.AddListener([this](float v) { log.push_back("change " + std::to_string(v).substr(0, 4)); });
        bar->onDone.AddListener([this] { log.push_back("done"); });
    }
    ProgressBar* bar = nullptr;
    std::vector<std::string> log;
};

TEST_F(ProgressBarTest, ChangesWhileBelowOneThenDoneEveryFrame) {
    // Steps the bar alone; the fixture's Step() below runs a whole frame.
    bar->Step();  // the owner shows the start value at once
    EXPECT_EQ(bar->label->text, "0%");
    EXPECT_EQ(bar->fill->fillAmount(), 0);
    Step();  // and the bar steps itself once per frame
    bar->SetValue(0.29f);
    Step();
    EXPECT_EQ(bar->label->text, "29%");
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.29f);
    EXPECT_FALSE(bar->done());
    bar->SetValue(1);
    Step();
    EXPECT_TRUE(bar->done());
    EXPECT_EQ(bar->fill->fillAmount(), 1);
    EXPECT_EQ(bar->label->text, "100% Done!");
    bar->SetValue(0.5f);  // once done it stays done
    Step(2);
    // The first two entries come from the step by hand and the first frame, so an unchanged value
    // is still reported. SetValue() logs nothing itself.
    EXPECT_EQ(log, (std::vector<std::string>{"change 0.00", "change 0.00", "change 0.29", "done", "done", "done"}));
}

TEST(ProgressBarLabel, WholePercentRoundedDown) {
    // The float 0.29f lies just under 0.29, so cutting off its exact product with 100 would give
    // 28; the label must still say 29. Negative values show as 0%.
    const std::pair<float, const char*> cases[] = {
        {0, "0%"}, {0.005f, "0%"}, {0.29f, "29%"}, {0.5f, "50%"}, {0.999f, "99%"}, {-1, "0%"},
    };
    for (auto& [value, label] : cases) EXPECT_EQ(ProgressBar::PercentLabel(value), label) << value;
}

}  // namespace
}  // namespace engine
