#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "minigames/quiz/question_table.h"

namespace JaxWoodSquares {

class JaxWoodSquaresController;

// One question: two or three emoji, the sign of a two-emoji row and the two statements.
struct JaxWoodSquaresCombination {
    std::shared_ptr<engine::Sprite> emoji_1;
    std::shared_ptr<engine::Sprite> emoji_2;  // none for a two-emoji question
    std::shared_ptr<engine::Sprite> emoji_3;
    std::string emojiSign;  // the table's second column as written
    std::string correctAnswer;
    std::string wrongAnswer;

    JaxWoodSquaresCombination() = default;
    JaxWoodSquaresCombination(std::shared_ptr<engine::Sprite> e1, std::shared_ptr<engine::Sprite> e2,
                              std::shared_ptr<engine::Sprite> e3, std::string correct, std::string wrong,
                              std::string sign)
        : emoji_1(std::move(e1)),
          emoji_2(std::move(e2)),
          emoji_3(std::move(e3)),
          emojiSign(std::move(sign)),
          correctAnswer(std::move(correct)),
          wrongAnswer(std::move(wrong)) {}
};

// Builds the quiz controller's two question lists from the question table (`csvFile`, a text
// file under assets/) and the emoji sprites. Awake runs Generate, so the lists are full before the
// first question; a table that cannot be read leaves them empty with an error line. Main thread.
class CombinationGenerator : public engine::Component {
public:
    std::string csvFile;  // path under assets/ ("quiz/jax_wood_squares.csv")
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Handle<JaxWoodSquaresController> controller;
    char commaIdentifier = '_';
    int totalColumns = 0;
    int totalLines = 0;
    QuestionTable::Grid grid;

    void Generate();
    // Builds from the table's text (Generate reads csvFile and calls this).
    void GenerateFrom(const std::string& csvText);

    std::string ReplaceCommaWithCustomString(const std::string& text) const;
    QuestionTable::Grid getCSVGrid(const std::string& csvText);
    // None when emoji 1 or emoji 3 is not a known sprite.
    std::unique_ptr<JaxWoodSquaresCombination> ParseCombination(int row) const;
    const std::string& GetValueAtIndex(int row, int col) const { return grid.At(row, col); }
    std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& name) const;
    static void DisplayGrid(const QuestionTable::Grid& grid);

    void Awake() override;
};

}  // namespace JaxWoodSquares
