/*
 * Turns the text of a question table into the quiz controller's two lists of questions. The text
 * becomes a grid of cells, each row after the first is parsed into a combination with its sprites
 * looked up by name, and the row then goes to the two-icon or the three-icon list. The grid is a
 * shared member that ParseCombination reads, so it has to be set before any row is parsed.
 */
#include "minigames/quiz/combination_generator.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "minigames/quiz/jax_wood_squares_controller.h"

namespace JaxWoodSquares {

void CombinationGenerator::Awake() { Generate(); }

void CombinationGenerator::Generate() {
    const std::optional<std::string> text = engine::Resources::LoadText(csvFile);
    if (!text) {
        engine::Log::Error(fmt::format("CombinationGenerator: no question table \"{}\"", csvFile));
        // Building from an empty text replaces the grid and clears both lists, so nothing stays
        // from an earlier run.
        GenerateFrom("");
        return;
    }
    GenerateFrom(*text);
}

void CombinationGenerator::GenerateFrom(const std::string& csvText) {
    grid = getCSVGrid(csvText);
    JaxWoodSquaresController* quiz = controller.Get();
    if (!quiz) {
        engine::Log::Error("CombinationGenerator: no quiz controller to fill");
        return;
    }
    quiz->twoIconCombinations.clear();
    quiz->threeIconCombinations.clear();
    for (int row = 1; row < totalLines; ++row) {
        std::unique_ptr<JaxWoodSquaresCombination> combination = ParseCombination(row);
        if (!combination) continue;
        // The middle sprite picks the list. A row "sun", "+", "sea" whose "+" matches no sprite is
        // a two-icon question, and the "+" lives on as its emojiSign.
        if (combination->emoji_2)
            quiz->threeIconCombinations.push_back(std::move(*combination));
        else
            quiz->twoIconCombinations.push_back(std::move(*combination));
    }
}

std::string CombinationGenerator::ReplaceCommaWithCustomString(const std::string& text) const {
    return QuestionTable::ReplaceCommaWithCustomString(text, commaIdentifier);
}

QuestionTable::Grid CombinationGenerator::getCSVGrid(const std::string& csvText) {
    QuestionTable::Grid result = QuestionTable::GetCSVGrid(csvText, commaIdentifier);
    totalColumns = result.totalColumns;
    totalLines = result.totalLines;
    return result;
}

std::unique_ptr<JaxWoodSquaresCombination> CombinationGenerator::ParseCombination(int row) const {
    std::shared_ptr<engine::Sprite> e1 = GetSpriteByName(GetValueAtIndex(row, 0));
    std::shared_ptr<engine::Sprite> e2 = GetSpriteByName(GetValueAtIndex(row, 1));
    std::shared_ptr<engine::Sprite> e3 = GetSpriteByName(GetValueAtIndex(row, 2));
    // A missing e2 is no error, because column 1 may hold a sign instead of a sprite name.
    if (!e1 || !e3) return nullptr;
    return std::make_unique<JaxWoodSquaresCombination>(
        std::move(e1), std::move(e2), std::move(e3),
        QuestionTable::CleanStatement(GetValueAtIndex(row, 3), commaIdentifier),
        QuestionTable::CleanStatement(GetValueAtIndex(row, 4), commaIdentifier), GetValueAtIndex(row, 1));
}

std::shared_ptr<engine::Sprite> CombinationGenerator::GetSpriteByName(const std::string& name) const {
    // The match is exact, and the first of several sprites with the same name wins.
    for (const auto& sprite : sprites)
        if (sprite && sprite->name == name) return sprite;
    return nullptr;
}

void CombinationGenerator::DisplayGrid(const QuestionTable::Grid& grid) {
    for (int row = 0; row <= grid.totalLines; ++row) {
        std::string line;
        for (int col = 0; col <= grid.totalColumns; ++col) line += grid.At(row, col) + ",";
        engine::Log::Info(line);
    }
}

}  // namespace JaxWoodSquares
