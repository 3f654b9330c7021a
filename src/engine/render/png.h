#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG images as 8-bit RGBA (4 bytes a pixel), rows in file order: the top row first.
// Textures keep their bottom row first; Texture2D::EncodeToPNG / LoadImage flip for you.
//
// Decoding never trusts the data: sizes above kMaxDimension, truncated or corrupt files (bad
// checksums of the image data included) are refused with false and a reason; Decode itself
// logs nothing, the file helpers log one line.
class Png {
public:
    static constexpr int kMaxDimension = 8192;

    // How hard the encoder looks for small output; either way the pixels come back exactly.
    // Thorough tries all five row filters on every row (the library's default); Quick takes the
    // "up" filter on every row and run-length deflate, about a fifth of the time for slightly
    // larger files of flat-coloured pictures (drawings), which the player waits for.
    enum class Effort { Thorough, Quick };

    // Empty when the size is not positive, above kMaxDimension or does not match the data.
    // Failures are logged, or with `error` only described there (for work off the main thread,
    // whose log listeners are game objects).
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba,
                                       Effort effort = Effort::Thorough, std::string* error = nullptr);
    static bool Decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                       std::string* error = nullptr);
    static bool Decode(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                       std::string* error = nullptr);

    // Writes to a temporary file next to `path`, flushes its data to the disk, then renames it
    // over `path`, so a crash or a power cut leaves the old file or the new one, never half of
    // one. The rename itself lasts once the folder is flushed: at once with `syncFolder`, or by the
    // caller's SyncFolder after several writes into one folder. The folder must exist. False on
    // failure, logged or (with `error`) described there as Encode does; no temporary is left.
    // Safe on any thread for different paths.
    static bool WriteFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& pngBytes,
                           bool syncFolder = true, std::string* error = nullptr);
    // Flushes the folder's entry list (renames into it survive a power cut); false and an error
    // line on failure.
    static bool SyncFolder(const std::string& folder);
    // False (and a warning line) when the file is missing or not a readable PNG.
    static bool ReadFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

}  // namespace engine
