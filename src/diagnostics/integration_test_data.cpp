#include "diagnostics/integration_test_data.h"

namespace Kelvanto {

bool ParseIntegrationTestList(const std::string& text, IntegrationTestDataRoot& out, std::string& error) {
    IntegrationTestDataRoot root;
    std::string reason;
    if (!engine::Json::FromJson(text, root, &reason)) {
        // The parser's message may quote the text near the error; only its reason is kept.
        if (auto cut = reason.find("; last read"); cut != std::string::npos) reason.erase(cut);
        error = reason.empty() ? "not a JSON object" : reason;
        return false;
    }
    out = std::move(root);
    error.clear();
    return true;
}

}  // namespace Kelvanto
