// The quiz's question table read from any text: the grid holds every line and cell the text has,
// a cell outside the grid reads empty, no cell keeps a comma (quoted commas are protected, the rest
// split the cells), the quote state of one line never reaches the next, and the shown statements
// carry no double quote and no comma stand-in.
// Input: byte 0 is the comma stand-in, the rest is the table's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/quiz/question_table.h"

namespace {
using JaxWoodSquares::QuestionTable;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char identifier = static_cast<char>(data[0]);
    if (identifier == ',' || identifier == '\n' || identifier == '"') return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string protectedText = QuestionTable::ReplaceCommaWithCustomString(text, identifier);
    if (protectedText.size() != text.size()) std::abort();
    // Line by line: protecting a line alone gives the same as protecting the whole text.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (QuestionTable::ReplaceCommaWithCustomString(line, identifier) !=
            protectedText.substr(start, end - start))
            std::abort();
        start = end + 1;
    }

    const QuestionTable::Grid grid = QuestionTable::GetCSVGrid(text, identifier);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (grid.totalLines != lines) std::abort();
    if (grid.cells.size() != static_cast<size_t>(grid.totalColumns) + 1) std::abort();
    size_t characters = 0;
    for (int row = -1; row <= grid.totalLines + 1; ++row) {
        for (int col = -1; col <= grid.totalColumns + 1; ++col) {
            const std::string& cell = grid.At(row, col);
            if (cell.find(',') != std::string::npos || cell.find('\n') != std::string::npos) std::abort();
            if ((row < 0 || col < 0 || row > grid.totalLines || col > grid.totalColumns) && !cell.empty())
                std::abort();
            characters += cell.size();
            if (col >= 3) {
                const std::string shown = QuestionTable::CleanStatement(cell, identifier);
                if (shown.find('"') != std::string::npos || shown.find(identifier) != std::string::npos)
                    std::abort();
            }
        }
        if (row >= 0 && row < grid.totalLines && grid.At(row, 1).empty() == false)
            (void)QuestionTable::SignText(grid.At(row, 1));
    }
    // Every character but the separators is in some cell.
    const size_t separators =
        static_cast<size_t>(std::count(protectedText.begin(), protectedText.end(), ',')) +
        static_cast<size_t>(lines - 1);
    if (characters + separators != text.size()) std::abort();
    return 0;
}
