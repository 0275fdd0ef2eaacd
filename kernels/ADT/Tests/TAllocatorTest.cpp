// The kernel's exceptions and allocators: the printed texts, item strides
// of whole 8-byte words (a free item's link is a pointer), block sizes,
// statistics, Collect, DisableFree and Reset.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TAllocator.h"
#include "TException.h"

namespace {

std::string Printed(const ADT::TException& e) {
    std::ostringstream out;
    e.Print(out);
    return out.str();
}

// Both kinds print their heading, the message, and the file and line
// when they are known; texts are kept to 1023 characters.
TEST(TExceptionTest, PrintedTexts) {
    EXPECT_EQ(Printed(ADT::TMemoryException("kernels/ADT/X.cpp", 12)),
              "ADT memory exception: \nout of memory in kernels/ADT/X.cpp, line 12.\n");
    EXPECT_EQ(Printed(ADT::TAccessException("kernels/ADT/Y.cpp", -1)),
              "ADT access exception: \naccess violation in kernels/ADT/Y.cpp.\n");
    EXPECT_EQ(Printed(ADT::TAccessException("", 7)), "ADT access exception: \naccess violation.\n");
    EXPECT_EQ(Printed(ADT::TException(ADT::TException::kAccess, "plain", "f", 3)), "plain in f, line 3.\n");
    const std::string longName(2000, 'a');
    ADT::TMemoryException e(longName.c_str(), 1);
    EXPECT_EQ(std::strlen(e.file), 1023u);
    const ADT::TMemoryException copy = e;
    EXPECT_EQ(copy.line, 1);
    EXPECT_EQ(copy.kind, ADT::TException::kMemory);
    EXPECT_STREQ(copy.what(), "out of memory");
    try {
        ADT_THROW_ACCESS();
    } catch (const ADT::TException& thrown) {
        EXPECT_EQ(thrown.kind, ADT::TException::kAccess);
        EXPECT_NE(std::string(thrown.file).find("TAllocatorTest.cpp"), std::string::npos);
        EXPECT_EQ(std::string(thrown.file).find("/work/"), std::string::npos) << thrown.file;
        EXPECT_GT(thrown.line, 0);
    }
}

std::string Statistics(const ADT::TAllocator& allocator) {
    std::ostringstream out;
    allocator.PrintStatistics(out);
    return out.str();
}

// Strides are whole 8-byte words: 12-byte items take 16 bytes (32 a block:
// 16 x 32 + 8), 5-byte items 8.
TEST(TFixedSizeAllocatorTest, StridesAndBlocks) {
    const struct {
        size_t size;
        int32_t perBlock;
        size_t stride;
        size_t blockBytes;
    } cases[] = {{12, 32, 16, 520}, {5, 10, 8, 88}, {1, 0, 8, 16}, {16, 4, 16, 72}, {24, 256, 24, 6152}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ADT::TFixedSizeAllocator allocator(c.size, c.perBlock);
        EXPECT_EQ(allocator.GetStride(), c.stride);
        EXPECT_EQ(allocator.GetBlockBytes(), c.blockBytes);
    }
}

// Every item of a block can be written whole while its neighbours, free or
// live, keep what they hold: no link overwrites an item.
TEST(TFixedSizeAllocatorTest, ItemsDoNotOverlapTheirLinks) {
    for (size_t size : {1u, 4u, 5u, 12u, 20u}) {
        SCOPED_TRACE(size);
        ADT::TFixedSizeAllocator allocator(size, 7);
        std::vector<unsigned char*> items;
        for (int32_t i = 0; i < 20; ++i) {
            items.push_back(static_cast<unsigned char*>(allocator.Allocate(size)));
            std::memset(items.back(), 0x40 + i, size);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(items.back()) % 8, 0u);
        }
        for (int32_t i = 0; i < 20; i += 2) allocator.Free(items[i], size);
        for (int32_t i = 1; i < 20; i += 2)
            for (size_t b = 0; b < size; ++b) ASSERT_EQ(items[i][b], 0x40 + i) << i;
        for (int32_t i = 0; i < 10; ++i) std::memset(allocator.Allocate(size), 0xee, size);
        for (int32_t i = 1; i < 20; i += 2)
            for (size_t b = 0; b < size; ++b) ASSERT_EQ(items[i][b], 0x40 + i) << i;
    }
}

// The statistics lines; Collect gives nothing back while an item lives,
// every block once none does.
TEST(TFixedSizeAllocatorTest, StatisticsAndCollect) {
    ADT::TFixedSizeAllocator allocator(12, 32);
    EXPECT_EQ(Statistics(allocator), "Fixed Size Allocator Statistics:\nitem size: 16, used: 0, free: 0, total bytes: 0\n");
    std::vector<void*> items;
    for (int32_t i = 0; i < 40; ++i) items.push_back(allocator.Allocate(12));
    EXPECT_EQ(allocator.GetBytesInUse(), 480);
    EXPECT_EQ(Statistics(allocator),
              "Fixed Size Allocator Statistics:\nitem size: 16, used: 40, free: 24, total bytes: 1040\n");
    for (int32_t i = 1; i < 40; ++i) allocator.Free(items[i], 12);
    allocator.Collect();
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    EXPECT_EQ(allocator.GetBytesInUse(), 12);
    allocator.Free(items[0], 12);
    allocator.Collect();
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    EXPECT_EQ(Statistics(allocator), "Fixed Size Allocator Statistics:\nitem size: 16, used: 0, free: 0, total bytes: 0\n");
    allocator.Allocate(12);
    allocator.Reset();
    EXPECT_EQ(allocator.GetTotalItems(), 0);
    EXPECT_EQ(allocator.GetBytesInUse(), 0);
}

// Block size 100 is raised to 1024 (+ 8); 3-byte items take an 8-byte
// stride, 128 a block; the statistics list the sizes that have blocks;
// after DisableFree nothing is given back.
TEST(TSmallAllocatorTest, ClassesStatisticsAndDisableFree) {
    ADT::TSmallAllocator allocator(100);
    EXPECT_EQ(allocator.GetBlockBytes(), 1032u);
    EXPECT_EQ(allocator.GetStride(3), 8u);
    EXPECT_EQ(allocator.GetItemsPerBlock(3), 128);
    EXPECT_EQ(allocator.GetItemsPerBlock(255), 4);
    EXPECT_EQ(ADT::TSmallAllocator(2001).GetBlockBytes(), 2008u + 8u);
    void* three = allocator.Allocate(3);
    void* other = allocator.Allocate(3);
    void* big = allocator.Allocate(200);
    allocator.Free(other, 3);
    EXPECT_EQ(Statistics(allocator), "Small Size Allocator Statistics:\n"
                                     "item size: 3, used: 1, free: 127, total bytes: 1032\n"
                                     "item size: 200, used: 1, free: 4, total bytes: 1032\n"
                                     "bytes in use: 203\n"
                                     "system bytes allocated: 2064\n");
    allocator.Free(big, 200);
    allocator.Collect();
    EXPECT_EQ(Statistics(allocator), "Small Size Allocator Statistics:\n"
                                     "item size: 3, used: 1, free: 127, total bytes: 1032\n"
                                     "bytes in use: 3\n"
                                     "system bytes allocated: 1032\n");
    allocator.DisableFree();
    allocator.Free(three, 3);
    EXPECT_EQ(allocator.GetBytesInUse(), 3);
    EXPECT_EQ(allocator.CountFreeItems(3), 127);
    allocator.Reset();
    EXPECT_EQ(allocator.GetBytesInUse(), 0);
    EXPECT_THROW(allocator.Allocate(256), ADT::TAccessException);
}

// The basic allocator counts its bytes in 64 bits; it cannot be reset.
TEST(TBasicAllocatorTest, CountsAndRefusesReset) {
    ADT::TBasicAllocator allocator;
    void* a = allocator.Allocate(100);
    EXPECT_EQ(allocator.GetBytes(), 100);
    EXPECT_EQ(Statistics(allocator), "Basic Allocator Statistics:\nallocated bytes: 100\n");
    allocator.Free(a, 100);
    EXPECT_EQ(allocator.GetBytes(), 0);
    try {
        allocator.Reset();
        ADD_FAILURE() << "no exception";
    } catch (const ADT::TAccessException& e) {
        EXPECT_STREQ(e.message, "access violation");
    }
    ASSERT_NE(ADT::BasicAllocator(), nullptr);
    const int64_t before = ADT::BasicAllocator()->GetBytes();
    void* items = ADT::AllocateItems(10, 16);
    EXPECT_EQ(ADT::BasicAllocator()->GetBytes(), before + 160);
    ADT::FreeItems(items, 10, 16);
    EXPECT_EQ(ADT::BasicAllocator()->GetBytes(), before);
    // A byte count that does not fit is refused, never wrapped.
    EXPECT_THROW(ADT::AllocateItems(int64_t(1) << 62, 16), ADT::TMemoryException);
    EXPECT_THROW(ADT::AllocateItems(-1, 16), ADT::TMemoryException);
}

}  // namespace
