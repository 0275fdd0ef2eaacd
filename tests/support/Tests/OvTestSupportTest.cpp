// The file comparison the render tests use agrees with comparing the files
// read whole, across the pieces it reads them in.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "OvTestSupport.h"

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(OvTestSupportTest, SameFileBytesAgreesWithReadingBothWhole) {
    ovtest::ScratchDir dir;
    const std::string big(200000, 'x');
    std::string lastDiffers = big;
    lastDiffers.back() = 'y';
    std::string firstDiffers = big;
    firstDiffers.front() = 'y';
    Write(dir.File("big"), big);
    Write(dir.File("big-again"), big);
    Write(dir.File("last"), lastDiffers);
    Write(dir.File("first"), firstDiffers);
    Write(dir.File("longer"), big + "x");
    Write(dir.File("empty"), "");
    const char* const names[] = {"big", "big-again", "last", "first", "longer", "empty", "missing"};
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(ovtest::SameFileBytes(dir.File(a), dir.File(b)),
                      ovtest::ReadFileBytes(dir.File(a)) == ovtest::ReadFileBytes(dir.File(b)))
                << a << " " << b;
}

}  // namespace
