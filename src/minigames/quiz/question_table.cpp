/*
 * Turns the quiz's comma-separated text into a grid of cells, and turns a stored statement back
 * into the words to show. GetCSVGrid masks quoted commas first and then splits at line feeds and
 * commas; CleanStatement undoes the mask later, so both need the same identifier. No state is kept
 * between calls.
 */
#include "minigames/quiz/question_table.h"

#include <algorithm>

namespace JaxWoodSquares {

const std::string& QuestionTable::Grid::At(int row, int column) const {
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string kEmpty;
    if (column < 0 || row < 0 || column >= static_cast<int>(cells.size())) return kEmpty;
    const std::vector<std::string>& col = cells[static_cast<size_t>(column)];
    if (row >= static_cast<int>(col.size())) return kEmpty;
    return col[static_cast<size_t>(row)];
}

// Replaces one character by one, so the length stays the same: with | as identifier, 1,"a,b"
// becomes 1,"a|b". The identifier must not occur in the text itself, since CleanStatement turns
// each one into a comma.
std::string QuestionTable::ReplaceCommaWithCustomString(const std::string& text, char identifier) {
    std::string out = text;
    bool quoted = false;
    for (char& c : out) {
        if (c == '\n')
            quoted = false;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && quoted)
            c = identifier;
    }
    return out;
}

namespace {
// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

QuestionTable::Grid QuestionTable::GetCSVGrid(const std::string& csvText, char identifier) {
    Grid grid;
    const std::vector<std::string> lines = Split(ReplaceCommaWithCustomString(csvText, identifier), '\n');
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        rows.push_back(Split(line, ','));
        grid.totalColumns = std::max(grid.totalColumns, static_cast<int>(rows.back().size()));
    }
    grid.totalLines = static_cast<int>(lines.size());
    grid.cells.assign(static_cast<size_t>(grid.totalColumns) + 1,
                      std::vector<std::string>(static_cast<size_t>(grid.totalLines) + 1));
    // rows is indexed by line and cells by column, so the indexes swap here.
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) grid.cells[j][i] = std::move(rows[i][j]);
    return grid;
}

std::string QuestionTable::CleanStatement(const std::string& cell, char identifier) {
    std::string out;
    out.reserve(cell.size());
    for (char c : cell) {
        if (c == '"') continue;
        out.push_back(c == identifier ? ',' : c);
    }
    return out;
}

// An unlisted name, the empty one included, shows as a plus.
std::string QuestionTable::SignText(const std::string& sign) {
    if (sign == "emoji_2") return "2";
    if (sign == "emoji_4") return "4";
    if (sign == "emoji_and") return "&";
    if (sign == "emoji_or") return "OR";
    return "+";
}

}  // namespace JaxWoodSquares
