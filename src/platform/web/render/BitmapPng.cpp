#include "platform/render/Bitmap.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/storage/FileIO.h"

// The browser has no cairo: the picture is written as a PNG of its own making, opaque RGB
// with every row unfiltered and the image data in stored (uncompressed) deflate blocks. The
// one picture the game writes, the one it shares, is small enough for that.

namespace render {

namespace {

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    PutU32(png, Crc32(png, start));
}

}  // namespace

void Bitmap::WritePng(const std::filesystem::path& file) const {
    if (empty()) {
        throw std::runtime_error("cannot write an empty picture to " + file.string());
    }
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height_) * (1 + static_cast<std::size_t>(width_) * 3));
    for (int y = 0; y < height_; ++y) {
        raw.push_back('\0');  // no filter
        const std::uint8_t* src = pixels_.data() + static_cast<std::size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            raw.append(reinterpret_cast<const char*>(src + x * 4), 3);
        }
    }
    // zlib: header, stored blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::string zlib = "\x78\x01";
    constexpr std::size_t Block = 65535;
    for (std::size_t at = 0; at < raw.size() || at == 0; at += Block) {
        const std::size_t n = std::min(Block, raw.size() - at);
        zlib.push_back(at + n >= raw.size() ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(n & 0xff));
        zlib.push_back(static_cast<char>(n >> 8));
        zlib.push_back(static_cast<char>(~n & 0xff));
        zlib.push_back(static_cast<char>((~n >> 8) & 0xff));
        zlib.append(raw, at, n);
        if (raw.empty()) {
            break;
        }
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(zlib, (b << 16) | a);

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width_));
    PutU32(header, static_cast<std::uint32_t>(height_));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    FileIO::WriteAtomic(file, png, false);
}

}  // namespace render
