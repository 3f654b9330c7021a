#pragma once

#include <string>
#include <vector>

namespace JaxWoodSquares {

// The quiz's comma-separated question table, read without the scene: one line per row split at
// line feeds (a carriage return stays in the last cell of its line), the first line a header,
// five columns (left emoji, middle emoji or sign name, right emoji, true statement, false
// statement). A statement wrapped in double quotes may hold commas. Pure functions of the text, so
// the fuzz target runs them without the engine.
class QuestionTable {
public:
    // cells[column][row]; every column holds `totalLines` + 1 rows and there are `totalColumns` + 1
    // columns; a cell a line does not have is empty.
    struct Grid {
        int totalColumns = 0;
        int totalLines = 0;
        std::vector<std::vector<std::string>> cells;
        // The cell, or empty text outside the grid.
        const std::string& At(int row, int column) const;
    };

    // Commas inside double quotes become `identifier`. The quote state ends at each line feed, so a
    // stray quote spoils only its own line.
    static std::string ReplaceCommaWithCustomString(const std::string& text, char identifier);
    static Grid GetCSVGrid(const std::string& csvText, char identifier);
    // A statement as shown: double quotes removed, `identifier` turned back into commas.
    static std::string CleanStatement(const std::string& cell, char identifier);
    // What a two-emoji row shows between its emoji for the sign name of its second column.
    static std::string SignText(const std::string& sign);
};

}  // namespace JaxWoodSquares
