/*
 * Builds a PNG in memory and then saves it. EncodePng checks the size, puts a filter byte before
 * each row, compresses the rows with zlib and wraps the result in chunks. WritePng encodes first
 * and opens the file afterwards, so an image that cannot be encoded leaves an existing file
 * untouched. The helpers append to a growing byte vector, so chunks must be added in file order:
 * header, data, end.
 */
#include "frontend/png_writer.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <zlib.h>

namespace hailstone {

namespace {

// PNG stores integers with the most significant byte first: 300 is appended as 0, 0, 1, 44.
void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the chunk type and its data, not the length.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBigEndian32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    // The signs are tested first, because a negative int turned into size_t would be huge and make
    // the product meaningless.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw PngError("image of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels cannot hold " + std::to_string(rgba.size()) + " bytes");
    }
    // Each row starts with its filter type; 0 leaves the row as it is.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> raw;
    // One extra byte per row holds the filter type: a 2 x 2 image takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rgba.data() + rowBytes * y;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // compressBound gives the worst case; compress2 then replaces packedSize with the length
    // really used, and the resize below cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw PngError("cannot compress the image");
    }
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(header, static_cast<uint32_t>(width));
    PutBigEndian32(header, static_cast<uint32_t>(height));
    header.insert(header.end(),
                  {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

void WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
    const std::vector<uint8_t> bytes = EncodePng(width, height, rgba);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw PngError("cannot open " + path.string() + " for writing: " + std::strerror(errno));
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing flushes the buffer, so a full disk may show only now; a failure of the write above
    // is still set too.
    if (!file) {
        throw PngError("cannot write " + path.string());
    }
}

} // namespace hailstone
