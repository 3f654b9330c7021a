#include "minigames/quiz/question_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/storage/resources.h"
#include "minigames/quiz/combination_generator.h"
#include "minigames/quiz/jax_wood_squares_controller.h"
#include "support/engine_test.h"

namespace JaxWoodSquares {
namespace {

// The emoji the quiz scene hands its generator.
const char* const kSceneEmoji[] = {"Heart", "Star", "Music", "Sun",  "Smile", "Flower",
                                   "Cake",  "Ball", "Moon",  "Note", "Gift",  "Crown"};

class QuestionTableTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* holder = engine::GameObject::Create("Quiz");
        holder->SetActive(false);  // no scene around it: nothing wakes
        quiz = holder->AddComponent<JaxWoodSquaresController>();
        generator = engine::GameObject::Create("Generator")->AddComponent<CombinationGenerator>();
        // The generator puts its results into this controller's two lists, which is where the
        // tests read them.
        generator->controller = quiz;
        // The path carries a folder but the sprite's own name does not: "Emoji/Heart" has the name
        // "Heart", and that is what a cell in the table has to match.
        for (const char* name : kSceneEmoji)
            generator->sprites.push_back(engine::Sprites::Get(std::string("Emoji/") + name));
    }
    JaxWoodSquaresController* quiz = nullptr;
    CombinationGenerator* generator = nullptr;
};

TEST_F(QuestionTableTest, TheHeaderIsSkippedQuotedCommasStayAndQuotesGo) {
    generator->GenerateFrom(
        "emoji_1,emoji_2,emoji_3,correct,wrong\n"
        "Heart,emoji_and,Star,\"LOVE, AND STARS\",STARS_ONLY\n"
        "Sun,Moon,Star,\"DAY, NIGHT, SKY\",THREE SUNS\n");
    ASSERT_EQ(quiz->twoIconCombinations.size(), 1u);
    ASSERT_EQ(quiz->threeIconCombinations.size(), 1u);
    const JaxWoodSquaresCombination& two = quiz->twoIconCombinations[0];
    EXPECT_EQ(two.emoji_1->name, "Heart");
    // "emoji_and" is no sprite of the scene, so the second emoji stays null and the cell's text is
    // kept as the sign.
    EXPECT_EQ(two.emoji_2, nullptr);
    EXPECT_EQ(two.emoji_3->name, "Star");
    EXPECT_EQ(two.emojiSign, "emoji_and");
    EXPECT_EQ(two.correctAnswer, "LOVE, AND STARS");
    EXPECT_EQ(two.wrongAnswer, "STARS,ONLY") << "an underscore shows as a comma";
    const JaxWoodSquaresCombination& three = quiz->threeIconCombinations[0];
    EXPECT_EQ(three.emoji_2->name, "Moon");
    EXPECT_EQ(three.correctAnswer, "DAY, NIGHT, SKY");
    EXPECT_EQ(generator->totalLines, 4) << "the last empty line counts, and yields no record";
    EXPECT_EQ(generator->totalColumns, 5);
}

TEST_F(QuestionTableTest, TheSignNamesShowTheirSignAndAnythingElseAPlus) {
    const struct {
        const char* sign;
        const char* shown;
    } cases[] = {{"emoji_2", "2"},    {"emoji_4", "4"}, {"emoji_and", "&"}, {"emoji_or", "OR"},
                 {"emoji_plus", "+"}, {"", "+"},        {"EMOJI_AND", "+"}};
    // Names are matched by exact case, so "EMOJI_AND" falls through to the plus just as the empty
    // sign does.
    for (const auto& c : cases) EXPECT_EQ(QuestionTable::SignText(c.sign), c.shown) << c.sign;
}

TEST_F(QuestionTableTest, ARowWithoutItsEmojiIsDroppedAndAShortRowReadsEmptyCells) {
    generator->GenerateFrom(
        "h\n"
        "Heart,emoji_2\n"                 // no right emoji: dropped
        "Heart,emoji_2,Star\n"            // no statements: empty texts
        "Pumpkin,emoji_2,Star,A,B\n"      // not a sprite of the scene
        "Heart,Pumpkin,Star,TWO,THREE\n"  // an unknown middle name is a sign: a two-emoji row
    );
    // The second and fourth rows after the header survive, in table order, so index 0 is the row
    // without statements and index 1 the one with the unknown middle name.
    ASSERT_EQ(quiz->twoIconCombinations.size(), 2u);
    EXPECT_EQ(quiz->twoIconCombinations[0].correctAnswer, "");
    EXPECT_EQ(quiz->twoIconCombinations[0].wrongAnswer, "");
    EXPECT_EQ(quiz->twoIconCombinations[1].emojiSign, "Pumpkin");
    // Row first, then column. Row 1 holds only two cells, but the grid is as wide as its longest
    // row, so column 4 exists there and is empty.
    EXPECT_EQ(generator->GetValueAtIndex(1, 4), "");
    EXPECT_EQ(generator->GetValueAtIndex(99, 99), "") << "outside the grid";
}

TEST_F(QuestionTableTest, AStrayQuoteSpoilsOnlyItsOwnLine) {
    generator->GenerateFrom(
        "h\n"
        "Heart,emoji_2,Star,\"OPEN QUOTE, NEVER CLOSED,X\n"
        "Sun,emoji_and,Moon,DAY AND NIGHT,ONLY DAY\n"
        "Cake,emoji_4,Crown,CAKE FOR THE KING,HAT\n");
    ASSERT_EQ(quiz->twoIconCombinations.size(), 3u) << "the later rows keep their columns";
    EXPECT_EQ(quiz->twoIconCombinations[1].correctAnswer, "DAY AND NIGHT");
    EXPECT_EQ(quiz->twoIconCombinations[2].wrongAnswer, "HAT");
    // A line feed ends the quoted state even when no closing quote came: the comma in "a,b" is
    // replaced, the one in "c,d" on the next line is not.
    EXPECT_EQ(QuestionTable::ReplaceCommaWithCustomString("\"a,b\nc,d", '_'), "\"a_b\nc,d");
}

// The table is written with line feeds only; a carriage return would stay part of the last cell.
TEST_F(QuestionTableTest, ACarriageReturnStaysInTheLastCell) {
    generator->GenerateFrom("h\r\nHeart,emoji_2,Star,TWO,ONE\r\n");
    ASSERT_EQ(quiz->twoIconCombinations.size(), 1u);
    EXPECT_EQ(quiz->twoIconCombinations[0].wrongAnswer, "ONE\r");
}

TEST_F(QuestionTableTest, TheShippedTableHasEnoughGoodQuestionsOfBothKinds) {
    const std::optional<std::string> text = engine::Resources::LoadText("quiz/jax_wood_squares.csv");
    // Has to be an ASSERT, since the text is dereferenced in the lines that follow.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\r'), std::string::npos) << "line feeds only";
    generator->GenerateFrom(*text);
    // Every row but the header and the last empty line becomes a question: all its emoji exist.
    EXPECT_EQ(quiz->twoIconCombinations.size() + quiz->threeIconCombinations.size(),
              static_cast<size_t>(generator->totalLines - 2));
    EXPECT_GE(quiz->twoIconCombinations.size(), 30u);
    EXPECT_GE(quiz->threeIconCombinations.size(), 12u);
    std::set<std::string> statements;
    for (const auto* list : {&quiz->twoIconCombinations, &quiz->threeIconCombinations}) {
        for (const JaxWoodSquaresCombination& c : *list) {
            // Three characters at least also catches a short row, whose absent statements would
            // read as empty texts.
            for (const std::string* s : {&c.correctAnswer, &c.wrongAnswer}) EXPECT_GE(s->size(), 3u) << *s;
            EXPECT_NE(c.correctAnswer, c.wrongAnswer);
            // One set serves both lists, so a correct statement may not appear in a two-emoji and
            // a three-emoji question either. The insert reports false for a repeat.
            EXPECT_TRUE(statements.insert(c.correctAnswer).second) << "asked twice: " << c.correctAnswer;
        }
    }
    // The statements hold no underscore (it would show as a comma) and no quote inside their
    // wrapping quotes: read with a comma stand-in that no statement uses.
    const QuestionTable::Grid grid = QuestionTable::GetCSVGrid(*text, '\x01');
    // Row 0 is the header and the last row is the empty text after the final line feed. Columns 3
    // and 4 are the correct and the wrong statement.
    for (int row = 1; row < grid.totalLines - 1; ++row) {
        for (int col = 3; col < 5; ++col) {
            const std::string& cell = grid.At(row, col);
            EXPECT_EQ(cell.find('_'), std::string::npos) << cell;
            // The length check keeps a cell made of one lone quote from counting as wrapped, since
            // that quote is both its front and its back. Such a cell is searched as it is, and the
            // quote is found.
            const bool wrapped = cell.size() >= 2 && cell.front() == '"' && cell.back() == '"';
            EXPECT_EQ((wrapped ? cell.substr(1, cell.size() - 2) : cell).find('"'), std::string::npos)
                << cell;
        }
    }
}

}  // namespace
}  // namespace JaxWoodSquares
