// Reads back the PNG files the front end writes (8-bit RGBA, any of the five row filters, no
// interlace), checking every chunk's checksum, so tests can look at screenshot pixels. A reader of
// its own, so a round trip does not take the writer's word for what it wrote.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace hailstone::testing_support {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom

    // Pixel at (x, y), y counted from the top.
    const uint8_t* At(int x, int y) const {
        // The index is not checked, so x must lie in [0, width) and y in [0, height). In an image
        // 3 pixels wide, (1, 1) is pixel 1 * 3 + 1 = 4, which starts at byte 16.
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Puts the first byte highest: 00 00 01 02 gives 258. Widening to uint32_t before the shift keeps
// a large p[0] out of the sign bit of int.
inline uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline Image DecodePng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        throw std::runtime_error("not a PNG signature");
    }
    Image image;
    std::vector<uint8_t> packed;
    bool ended = false;
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. Bytes after IEND
    // are not looked at.
    while (at + 12 <= bytes.size() && !ended) {
        const uint32_t length = ReadBigEndian32(&bytes[at]);
        if (at + 12 + length > bytes.size()) {
            throw std::runtime_error("chunk runs past the end");
        }
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const uint8_t* data = &bytes[at + 8];
        uLong crc = crc32(0L, Z_NULL, 0);
        // The checksum covers the type and the data but not the length field, hence the start at
        // at + 4 and the 4 extra bytes.
        crc = crc32(crc, &bytes[at + 4], length + 4);
        if (crc != ReadBigEndian32(data + length)) {
            throw std::runtime_error("bad checksum in chunk " + type);
        }
        if (type == "IHDR") {
            image.width = static_cast<int>(ReadBigEndian32(data));
            image.height = static_cast<int>(ReadBigEndian32(data + 4));
            // Bytes 8, 9 and 12 of the header hold bit depth, colour type (6 is RGBA) and
            // interlace method.
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) {
                throw std::runtime_error("not 8-bit RGBA without interlace");
            }
        } else if (type == "IDAT") {
            // The IDAT chunks together hold one zlib stream, so they are joined in file order
            // before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || image.width <= 0 || image.height <= 0) {
        throw std::runtime_error("missing IHDR or IEND");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // Each row is led by its filter byte: a 3 by 2 image inflates to (12 + 1) * 2 = 26 bytes.
    std::vector<uint8_t> raw((rowBytes + 1) * image.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // rawSize goes in as the room available and comes back as the bytes written. Too much data
    // makes uncompress fail; too little is caught by the size comparison.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size()) {
        throw std::runtime_error("image data does not inflate to the image size");
    }
    image.rgba.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        // Filters predict from decoded bytes, so this points into the output, not into raw, and
        // rows must be decoded from the top down.
        const uint8_t* above = y > 0 ? out - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= 4 ? out[i - 4] : 0;         // the same byte of the pixel to the left
            const int b = above != nullptr ? above[i] : 0; // ... of the pixel above
            const int c = i >= 4 && above != nullptr ? above[i - 4] : 0; // ... above and left
            int predicted = 0;
            switch (row[0]) {
            case 0:
                predicted = 0;
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4: {
                // Picks whichever neighbour is nearest to a + b - c, ties going to a, then b. With
                // a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                break;
            }
            default:
                throw std::runtime_error("unknown row filter");
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
            out[i] = static_cast<uint8_t>(row[1 + i] + predicted);
        }
    }
    return image;
}

inline Image ReadPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    // The empty braces make the end-of-stream iterator. An empty file gives an empty vector, which
    // DecodePng rejects by its size.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return DecodePng(bytes);
}

} // namespace hailstone::testing_support
