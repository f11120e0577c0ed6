/*
 * Checks WritePng from both sides: a small image must come back through ReadPng with the same size
 * and bytes, and bad sizes or an unwritable path must raise PngError. Files go to the test temp
 * folder under a different name per test.
 */
#include "frontend/png_reader.hpp"
#include "frontend/png_writer.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(PngWriter, WrittenFileReadsBackPixelForPixel) {
    const int width = 3;
    const int height = 2;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        // Each channel follows its own formula, so swapped channels or pixels would show: pixel 5
        // is 200, 250, 25, 5.
        pixels.insert(pixels.end(),
                      {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - i),
                       static_cast<uint8_t>(i * i), static_cast<uint8_t>(255 - 50 * i)});
    }
    const auto path = std::filesystem::path(::testing::TempDir()) / "png_writer_round_trip.png";
    WritePng(path, width, height, pixels);
    const testing_support::Image image = testing_support::ReadPng(path);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.rgba, pixels);
    std::filesystem::remove(path);
}

TEST(PngWriter, RefusesAPixelCountThatDoesNotMatchTheSize) {
    // 20 bytes are five pixels, one short of the six that 2 by 3 needs.
    const std::vector<uint8_t> pixels(4 * 5);
    const auto path = std::filesystem::path(::testing::TempDir()) / "png_writer_refused.png";
    EXPECT_THROW(WritePng(path, 2, 3, pixels), PngError);
    // Here the count does match, zero for zero, yet an empty image is still refused.
    EXPECT_THROW(WritePng(path, 0, 0, {}), PngError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PngWriter, AnUnwritablePathIsAnErrorNamingIt) {
    const std::vector<uint8_t> pixels(4, 255);
    try {
        WritePng("/nonexistent-folder/shot.png", 1, 1, pixels);
        FAIL() << "writing into a missing folder must fail";
    } catch (const PngError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/shot.png"),
                  std::string::npos);
    }
}

} // namespace
} // namespace hailstone
