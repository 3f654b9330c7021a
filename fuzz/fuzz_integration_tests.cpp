// Any text taken as the integration self-tests' list: it is refused with a reason that quotes
// nothing of it, or it gives entries that write out and read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/integration_test_data.h"
#include "engine/storage/json_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Kelvanto::IntegrationTestDataRoot root;
    std::string error;
    if (!Kelvanto::ParseIntegrationTestList(text, root, error)) {
        if (error.empty() || error.find("last read") != std::string::npos) std::abort();
        return 0;
    }
    const std::string written = engine::Json::ToJson(root);
    Kelvanto::IntegrationTestDataRoot again;
    if (!Kelvanto::ParseIntegrationTestList(written, again, error)) std::abort();
    if (engine::Json::ToJson(again) != written) std::abort();
    return 0;
}
