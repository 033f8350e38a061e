/*
 * Draws shapes into a small in-memory picture and reads pixels back to check clipping, then saves
 * a picture as PNG and inspects the raw bytes. ReadFile loads the saved file and BigEndian decodes
 * its header, so the size check needs no image library.
 */
#include "platform/render/Snapshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG integers have the highest byte first: 0, 0, 0, 20 gives 20. The caller must make sure that
// at + 3 lies inside the vector.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(SnapshotTest, ShapesAreClippedToThePicture) {
    Picture picture(8, 6, Color{0, 0, 0, 1});
    // Covers x -3 to 1 and y 4 to 13, so only columns 0 and 1 of rows 4 and 5 are left.
    picture.FillRect(-3, 4, 5, 10, Color{1, 0, 0, 1});  // hangs over the left and bottom edges
    picture.FillCircle(6.5f, 1.5f, 1.0f, Color{0, 0, 1, 1});

    EXPECT_EQ(picture.At(0, 5), Color(1, 0, 0, 1));
    EXPECT_EQ(picture.At(1, 4), Color(1, 0, 0, 1));
    EXPECT_EQ(picture.At(2, 4), Color(0, 0, 0, 1));
    EXPECT_EQ(picture.At(1, 3), Color(0, 0, 0, 1));
    EXPECT_EQ(picture.At(6, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(picture.At(7, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(picture.At(7, 3), Color(0, 0, 0, 1));  // outside the circle
    EXPECT_THROW(Picture(0, 4), std::invalid_argument);
}

TEST(SnapshotTest, SavesAPngOfItsSizeAndNamesAFileItCannotWrite) {
    // The process id keeps runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("snapshot-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Picture picture(20, 10, Color{0.2f, 0.5f, 0.2f, 1});
    std::string error;
    ASSERT_TRUE(picture.SavePng((dir / "plot.png").string(), &error)) << error;

    const std::vector<std::uint8_t> png = ReadFile(dir / "plot.png");
    // Fatal, because the checks below index up to byte 23.
    ASSERT_GT(png.size(), 24u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(BigEndian(png, 16), 20u);  // IHDR width
    EXPECT_EQ(BigEndian(png, 20), 10u);  // IHDR height

    // The parent folder does not exist, so the write fails whatever the user's rights.
    const std::string missing = (dir / "no-such-folder" / "plot.png").string();
    EXPECT_FALSE(picture.SavePng(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
