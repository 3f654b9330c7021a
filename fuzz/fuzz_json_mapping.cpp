// Any text fed to the JSON mapping either fills the record or is refused; it never crashes.
#include <cstddef>
#include <cstdint>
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
        Record back;
        (void)engine::Json::FromJson(engine::Json::ToJson(r), back);
    }
    return 0;
}
