#include "engine/render/png.h"

#include <spng.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

std::string SpngError(int code) { return spng_strerror(code); }

// A failure line: into `error` when the caller takes it, else logged.
bool Report(std::string* error, const std::string& line) {
    if (error)
        *error = line;
    else
        Log::Error(line);
    return false;
}

}  // namespace

std::vector<uint8_t> Png::Encode(int width, int height, const std::vector<uint8_t>& rgba, Effort effort,
                                 std::string* error) {
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Report(error, "Png: cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                          " image from " + std::to_string(rgba.size()) + " bytes");
        return {};
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        Report(error, "Png: encoding failed: out of memory");
        return {};
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (effort == Effort::Quick) {
        // One filter needs no per-row trial; runs of the flat colours a drawing is made of deflate
        // well without searching for longer matches.
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_ihdr(ctx.get(), &ihdr);
    if (rc == 0)
        rc = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        Report(error, "Png: encoding failed: " + SpngError(rc));
        return {};
    }
    size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf || err != 0) {
        std::free(buf);
        Report(error, "Png: encoding failed: " + SpngError(err));
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(buf);
    std::vector<uint8_t> out(bytes, bytes + len);
    std::free(buf);
    return out;
}

bool Png::Decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string* error) {
    if (!data || size == 0) return Fail(error, "no data");
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Fail(error, "out of memory");
    spng_set_image_limits(ctx.get(), kMaxDimension, kMaxDimension);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    // A corrupt ancillary chunk is skipped; corrupt image data is refused.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    int rc = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc != 0) return Fail(error, SpngError(rc));
    size_t outSize = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize);
    if (rc != 0) return Fail(error, SpngError(rc));
    std::vector<uint8_t> out(outSize);
    rc = spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    // Read on to the end marker: a file cut after its image data is still a truncated file.
    if (rc == 0) rc = spng_decode_chunks(ctx.get());
    if (rc != 0) return Fail(error, SpngError(rc));
    // The library stops at the end chunk's name; its checksum must be there too.
    static constexpr uint8_t kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (std::find_end(data, data + size, std::begin(kEnd), std::end(kEnd)) == data + size)
        return Fail(error, "truncated (no end chunk)");
    width = static_cast<int>(ihdr.width);
    height = static_cast<int>(ihdr.height);
    rgba = std::move(out);
    return true;
}

bool Png::Decode(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string* error) {
    return Decode(bytes.data(), bytes.size(), width, height, rgba, error);
}

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool Png::WriteBytes(const std::string& path, const std::vector<uint8_t>& pngBytes, bool syncFolder,
                     std::string* error) {
    if (pngBytes.empty()) return Report(error, "Png: nothing to write to " + path);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // The data must be on the disk before the rename can show it under the real name: a power cut
    // after a rename of unflushed data can leave an empty picture where the old one was. Only the
    // data and what reading it back needs (the size) are flushed, not the file's times.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Report(error, "Png: cannot write " + path + ": " + std::strerror(errno));
    bool ok = WriteAll(fd, pngBytes.data(), pngBytes.size()) && ::fdatasync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Report(error, "Png: cannot write " + path + ": " + std::strerror(err));
    }
    return !syncFolder || SyncFolder(std::filesystem::path(path).parent_path().string());
}

bool Png::SyncFolder(const std::string& folder) {
    const std::string name = folder.empty() ? "." : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) Log::Error("Png: cannot flush the folder " + name + ": " + std::strerror(err));
    return ok;
}

bool Png::WriteFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    auto bytes = Encode(width, height, rgba);
    return !bytes.empty() && WriteBytes(path, bytes);
}

bool Png::ReadFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Warning("Png: cannot read " + path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string why;
    if (!Decode(bytes, width, height, rgba, &why)) {
        Log::Warning("Png: " + path + " is not a readable PNG (" + why + ")");
        return false;
    }
    return true;
}

}  // namespace engine
