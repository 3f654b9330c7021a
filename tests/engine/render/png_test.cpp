/*
 * Checks PNG encoding, decoding and file access on images held as RGBA bytes, four per pixel. A
 * refused Encode gives an empty vector; the other calls return false. Pictures come from random
 * noise, and libspng is called directly for colour types and sizes that the tests want to feed to
 * the decoder on their own. File tests work below the fixture's data folder and look for the
 * reason of a failure in the log.
 */
#include "engine/render/png.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "support/engine_test.h"

namespace {

using engine::Png;

class PngTest : public testsupport::EngineTest {};

std::vector<uint8_t> RandomImage(int w, int h) {
    // Each factor is widened before multiplying, so the product is not limited to the range of
    // int. Width and height must not be negative.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (auto& b : rgba) b = static_cast<uint8_t>(engine::Random::Range(0, 256));
    return rgba;
}

// A PNG of another colour type, written straight with the library.
std::vector<uint8_t> EncodeRaw(uint32_t w, uint32_t h, uint8_t colorType, const std::vector<uint8_t>& data) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    // Zeroed first, because compression, filter and interlace method are not set below and 0 is
    // their plain standard value.
    spng_ihdr ihdr{};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = 8;
    ihdr.color_type = colorType;
    spng_set_ihdr(ctx, &ihdr);
    std::vector<uint8_t> out;
    if (spng_encode_image(ctx, data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        size_t len = 0;
        int err = 0;
        auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
        // The library hands its buffer over to the caller, so the bytes are copied and the
        // original is then freed here.
        if (buf) out.assign(buf, buf + len);
        std::free(buf);
    }
    spng_ctx_free(ctx);
    return out;
}

// Both efforts are lossless: noise (random alpha too, colour under alpha 0) and a flat-coloured
// drawing come back byte for byte.
TEST_F(PngTest, EncodeThenDecodeGivesIdenticalPixels) {
    for (Png::Effort effort : {Png::Effort::Thorough, Png::Effort::Quick})
        for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {64, 17}, {5, 300}, {180, 216}}) {
            auto rgba = RandomImage(w, h);
            // Only the 180-pixel image becomes the flat drawing. i / 4 is the pixel number, so
            // each 2000 pixels share a colour: pixel 2000 gets 40, 41, 42 and alpha 255. Later
            // bands exceed 255 and wrap in the cast, which does no harm as only equality is
            // tested.
            if (w == 180)
                for (size_t i = 0; i < rgba.size(); ++i)
                    rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>((i / 4 / 2000) * 40 + i % 4);
            auto bytes = Png::Encode(w, h, rgba, effort);
            // A PNG signature alone is 8 bytes, so a real result must be longer. It is fatal
            // because the next check reads the first bytes.
            ASSERT_GT(bytes.size(), 8u);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
                      (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
            int dw = 0, dh = 0;
            std::vector<uint8_t> back;
            ASSERT_TRUE(Png::Decode(bytes, dw, dh, back)) << w << "x" << h;
            EXPECT_EQ(dw, w);
            EXPECT_EQ(dh, h);
            EXPECT_EQ(back, rgba) << w << "x" << h;
        }
}

TEST_F(PngTest, OtherColourTypesDecodeToRgba) {
    auto gray = EncodeRaw(2, 1, SPNG_COLOR_TYPE_GRAYSCALE, {10, 200});
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Png::Decode(gray, w, h, rgba));
    // A grey sample is repeated for red, green and blue, and a missing alpha becomes 255.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));

    auto rgb = EncodeRaw(1, 1, SPNG_COLOR_TYPE_TRUECOLOR, {1, 2, 3});
    // The same output vector is used again, so a decode must replace its content and not append to
    // it.
    ASSERT_TRUE(Png::Decode(rgb, w, h, rgba));
    EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3, 255}));
}

TEST_F(PngTest, BrokenDataIsRefusedWithAReason) {
    auto good = Png::Encode(16, 16, RandomImage(16, 16));
    ASSERT_FALSE(good.empty());
    // Gives a copy of the first n bytes; n must not exceed the size of the good file.
    auto cut = [&good](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n));
    };
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x5a;  // inside the image data: its checksum no longer matches

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The header data run from byte 16 to 29, so a cut at 20 ends inside them. Without its last
    // byte the file still has all its image data but an incomplete closing checksum, and that is
    // refused too. The wide image is well formed and only one pixel over the limit.
    const Case cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", cut(8)},
        {"header cut", cut(20)},
        {"half the file", cut(good.size() / 2)},
        {"last byte missing", cut(good.size() - 1)},
        {"corrupt image data", flipped},
        {"wider than allowed", EncodeRaw(Png::kMaxDimension + 1, 1, SPNG_COLOR_TYPE_GRAYSCALE,
                                         std::vector<uint8_t>(Png::kMaxDimension + 1, 7))},
    };
    for (const auto& c : cases) {
        // Marker values that no decode would produce, so a write to these outputs before the
        // failure would show.
        int w = -1, h = -1;
        std::vector<uint8_t> rgba{1, 2, 3};
        std::string why;
        EXPECT_FALSE(Png::Decode(c.bytes, w, h, rgba, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(w, -1) << c.name;  // outputs untouched
        EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3})) << c.name;
    }
}

TEST_F(PngTest, EncodeRefusesSizesThatDoNotFit) {
    // 2 x 2 pixels need 16 bytes, one more than given.
    EXPECT_TRUE(Png::Encode(2, 2, std::vector<uint8_t>(15)).empty());
    EXPECT_TRUE(Png::Encode(0, 2, {}).empty());
    // -1 times -1 is one pixel and 4 bytes would fit it, so the sign must be checked apart from
    // the product.
    EXPECT_TRUE(Png::Encode(-1, -1, std::vector<uint8_t>(4)).empty());
    EXPECT_TRUE(LogContains("Png: cannot encode a 2x2 image from 15 bytes"));
}

TEST_F(PngTest, FilesAreWrittenThroughATemporaryAndReadBack) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(dataDir()) / "Drawings";
    fs::create_directories(dir);
    std::string path = (dir / "Image0.png").string();
    auto first = RandomImage(4, 3);
    ASSERT_TRUE(Png::WriteFile(path, 4, 3, first));
    // Another shape and other pixels, so anything left of the first file would show when it is
    // read back.
    auto second = RandomImage(2, 5);
    ASSERT_TRUE(Png::WriteFile(path, 2, 5, second));  // overwrites

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Png::ReadFile(path, w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(rgba, second);
    // Listing the folder proves that the temporary was moved into place and not copied.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Image0.png"}));  // no temporary left behind
}

TEST_F(PngTest, FileErrorsAreLoggedNotThrown) {
    namespace fs = std::filesystem;
    // The parent folder does not exist, and WriteFile does not create it.
    std::string missingDir = (fs::path(dataDir()) / "no-such-folder" / "x.png").string();
    EXPECT_FALSE(Png::WriteFile(missingDir, 1, 1, {1, 2, 3, 4}));
    EXPECT_TRUE(LogContains("Png: cannot write " + missingDir));
    // Flushing a folder is a step of its own with its own message, apart from writing the file.
    EXPECT_FALSE(Png::SyncFolder((fs::path(dataDir()) / "no-such-folder").string()));
    EXPECT_TRUE(LogContains("Png: cannot flush the folder"));

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(Png::ReadFile((fs::path(dataDir()) / "absent.png").string(), w, h, rgba));
    EXPECT_TRUE(LogContains("Png: cannot read"));

    std::string truncated = (fs::path(dataDir()) / "truncated.png").string();
    auto bytes = Png::Encode(8, 8, RandomImage(8, 8));
    {
        // The inner block closes the stream, so the half file is on disk before ReadFile opens it.
        std::ofstream f(truncated, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    }
    EXPECT_FALSE(Png::ReadFile(truncated, w, h, rgba));
    // A file that opens but does not decode gets a different message from one that is absent, and
    // it names the file.
    EXPECT_TRUE(LogContains("truncated.png is not a readable PNG"));
}

}  // namespace
