#include "engine/platform/settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/process_state.h"

namespace engine {
namespace {
struct SettingsState {
    std::map<std::string, std::string> values;
    std::string assetsRoot = "assets";
    std::string loadedPath;
};

SettingsState& State() {
    static ResettableState<SettingsState> s;
    return s.Get();
}

// The deployment settings that hold addresses, names and texts (assets/settings.json lists them).
bool IsTextSetting(const std::string& key) {
    static const char* const kText[] = {"config_server_primary", "config_server_secondary",
                                        "event_log_server",      "analytics_measurement_endpoint",
                                        "remote_log_url",        "bundle_id",
                                        "app_version",           "debug_access_text",
                                        "debug_console_key",     "privacy_host_kelvanto",
                                        "privacy_host_morrowix", "privacy_url_quendle",
                                        "simulated_ads_load",    "simulated_ads_show"};
    for (const char* k : kText)
        if (key == k) return true;
    return false;
}

// Collects the members of one flat object. A SAX reader rather than a parsed document, because a
// parsed document forgets how a number was written and we want the file's own text.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::map<std::string, std::string> values;
    // Set when the input is well-formed JSON of the wrong shape (errorText says what).
    std::string errorText;
    size_t errorPosition = 0;
    bool syntaxError = false;
    bool sawObject = false;

    // null is no value at all: a setting is either given or left out.
    bool null() override { return Refuse("must not be null"); }
    bool boolean(bool v) override { return NonText(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return NonText(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return NonText(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& text) override { return NonText(text); }
    bool string(string_t& v) override { return Scalar(v); }
    bool binary(binary_t&) override { return Refuse(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            sawObject = true;
            return true;
        }
        return Refuse();
    }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool end_object() override {
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override { return Refuse(); }
    bool end_array() override { return Refuse(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The exception's text quotes the input near the error, which may be part of a secret;
        // only the position is kept.
        syntaxError = true;
        errorPosition = position;
        return false;
    }

private:
    int depth_ = 0;
    std::string key_;

    bool Scalar(std::string text) {
        if (depth_ == 0) return Refuse();
        values[key_] = std::move(text);  // a repeated key: the last one counts
        return true;
    }
    // A number or true/false: its text, except for the settings the program reads as addresses,
    // names and texts, where it is a mistake in the file (a server address of 5).
    bool NonText(std::string text) {
        if (depth_ != 0 && IsTextSetting(key_)) return Refuse("must be text (a JSON string)");
        return Scalar(std::move(text));
    }
    bool Refuse(const char* what = "must be text, a number or true/false") {
        errorText = depth_ == 0 ? "must hold one JSON object of text values"
                                : "the value of \"" + key_ + "\" " + what;
        return false;
    }
};

std::string Position(const std::string& text, size_t position) {
    if (position > text.size()) return "unexpected end of file";  // the end of input counts as one read
    size_t line = 1, column = 1;
    // position counts the characters read, so the offending one is at position - 1.
    for (size_t i = 0; i + 1 < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "Settings: cannot read " + path + ": it is a folder";
        return false;
    }
    // A device or a pipe could be read for ever: only a plain file of bounded size is a settings file.
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "Settings: cannot read " + path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int err = errno;
        error = "Settings: cannot read " + path + ": " + (err ? std::strerror(err) : "cannot open");
        return false;
    }
    std::string text(Settings::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = "Settings: cannot read " + path + ": read error";
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > Settings::kMaxFileBytes) {
        error = "Settings: " + path + " is larger than 1 MiB";
        return false;
    }
    out = std::move(text);
    return true;
}
}  // namespace

bool Settings::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error)) return false;
    FlatObjectReader reader;
    bool ok = nlohmann::json::sax_parse(text, &reader);
    if (reader.syntaxError) {
        error = "Settings: " + path + " is not valid JSON (" + Position(text, reader.errorPosition) + ")";
        return false;
    }
    if (!ok || !reader.sawObject) {
        error = "Settings: " + path + " " +
                (reader.errorText.empty() ? std::string("must hold one JSON object of text values")
                                          : reader.errorText);
        return false;
    }
    auto& s = State();
    s.values = std::move(reader.values);
    s.loadedPath = path;
    error.clear();
    return true;
}

bool Settings::LoadDefault(std::string& error) { return LoadFile(DefaultPath(), error); }

void Settings::SetAssetsRoot(const std::string& folder) { State().assetsRoot = folder; }
const std::string& Settings::AssetsRoot() { return State().assetsRoot; }
std::string Settings::DefaultPath() {
    return (std::filesystem::path(State().assetsRoot) / "settings.json").string();
}

std::string Settings::Get(const std::string& key, const std::string& defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

bool Settings::Has(const std::string& key) { return State().values.count(key) != 0; }
void Settings::Set(const std::string& key, const std::string& value) { State().values[key] = value; }

void Settings::Clear() {
    auto& s = State();
    s.values.clear();
    s.loadedPath.clear();
}

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : State().values) keys.push_back(k);
    return keys;
}

const std::string& Settings::LoadedPath() { return State().loadedPath; }

}  // namespace engine
