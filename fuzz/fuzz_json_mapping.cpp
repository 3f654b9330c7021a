// Any text fed to the JSON mapping either fills the record or is refused; it never crashes. A
// record read from any text writes out to a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_mapping.h"

namespace {
struct Inner {
    int id = 0;
    std::string label;
};
struct Record {
    int count = 3;
    float x = 1.5f;
    double big = 0;
    bool flag = false;
    std::string text = "default";
    std::optional<std::string> maybe;
    std::vector<int> numbers;
    std::vector<Inner> items;
    std::optional<std::vector<Inner>> maybeItems;
};
ENGINE_JSON_RECORD(Inner, id, label)
ENGINE_JSON_RECORD(Record, count, x, big, flag, text, maybe, numbers, items, maybeItems)
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Record r;
    if (engine::Json::FromJson(text, r)) {
        const std::string once = engine::Json::ToJson(r);
        Record back;
        if (!engine::Json::FromJson(once, back) || engine::Json::ToJson(back) != once) std::abort();
        // Reading over a record changes only what the text holds, so over itself nothing.
        Record over = back;
        if (!engine::Json::FromJsonOverwrite(once, over) || engine::Json::ToJson(over) != once) std::abort();
    }
    return 0;
}
