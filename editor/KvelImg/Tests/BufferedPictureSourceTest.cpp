/*
 * Exercises picture sources that keep their decoded bytes in memory or, from 10240 bytes on, in a
 * private temporary file. Bytes go in through a data provider, which advances from the start of
 * the storage, and come back through streams as whole lines or as runs at a given position. Many
 * tests repeat the same steps with a small and a large width, so that both kinds of storage must
 * behave alike. The fixture points TMPDIR at a scratch folder, which lets the tests count the
 * files left there. The last tests cover sources that compute their pixels when the first stream
 * is made.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BufferedPictureSource.h"
#include "FilePictureSource.h"
#include "FromScratchPictureSource.h"
#include "OvTestSupport.h"
#include "PictureBuffer.h"
#include "RawPictureSource.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// A buffered picture of one kind-0 description.
class TestBuffered : public BufferedPictureSource {
public:
    // The base is constructed before the members, so the storage size must come from the
    // parameters and not from fWidth or its neighbours. A line takes whole bytes: 4096 samples of
    // 4 bits need 2048 bytes, and 6 such lines need 12288.
    TestBuffered(int32_t bits, int32_t width, int32_t height, int32_t channels)
        : BufferedPictureSource(bits, height * PackedLineSize(bits, channels, width)),
          fWidth(width),
          fHeight(height),
          fChannels(channels),
          fBits(bits) {}
    PictureColorSpace GetColorSpace() const override { return kPictureNone; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return fBits; }
    int32_t GetColorChannelCount() const override { return fChannels; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }

private:
    int32_t fWidth, fHeight, fChannels, fBits;
};

class BufferedPictureSourceTest : public ::testing::Test {
protected:
    // The private temporary folder lies in the scratch folder.
    std::string TemporaryFolder() const { return fScratch.File("Palvenne-" + std::to_string(geteuid())); }
    // Lists the names ending in ".raw" with at least one character before the ending. A folder
    // that does not exist yet gives an empty list, which is the expected state before a source
    // needs a file.
    std::vector<std::string> RawFiles() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(TemporaryFolder().c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::string(entry->d_name).size() > 4 &&
                    std::string(entry->d_name).compare(std::string(entry->d_name).size() - 4, 4, ".raw") == 0)
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    // fTmp reads the path of fScratch in its initializer, so fScratch must be declared first.
    // Destruction runs the other way: the environment variable is released while the scratch
    // folder still exists.
    ovtest::ScratchDir fScratch;
    ovtest::ScopedEnv fTmp{"TMPDIR", fScratch.Path()};
};

// Takes a new provider on each call, so the bytes land at the start of the storage and a second
// call overwrites the first.
void WriteAll(BufferedPictureSource& source, const Bytes& bytes) {
    source.GetDataProvider()->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// The term i / 251 keeps the pattern from repeating every 256 bytes, so data read from a wrong
// offset shows up. Byte 0 is 0, while byte 256 is 1792 + 1 = 1793, which is 1 after the cast.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST_F(BufferedPictureSourceTest, SmallStorageStaysInMemoryLargeGoesToAPrivateFileDeletedWithTheSource) {
    {
        // One byte below the limit: 10239 bytes stay in memory, and the 10240 bytes further down
        // go to a file.
        TestBuffered small(8, 10239, 1, 1);
        EXPECT_TRUE(small.IsInMemory());
        EXPECT_EQ(small.GetStorageSize(), 10239);
        EXPECT_TRUE(RawFiles().empty());
        EXPECT_EQ(small.GetSourceKind(), 2);
    }
    // Kept outside the block below, because the file's absence is checked after the source has
    // been destroyed at the block's end.
    std::string path;
    {
        TestBuffered large(8, 10240, 1, 1);
        EXPECT_FALSE(large.IsInMemory());
        ASSERT_NE(large.GetTemporaryFile(), nullptr);
        const std::vector<std::string> files = RawFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].compare(0, 3, "ZRN"), 0);
        path = TemporaryFolder() + "/" + files[0];
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // The file may be read and written by its owner only, and the folder, checked next, may be
        // entered by its owner only.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        struct stat folder;
        ASSERT_EQ(stat(TemporaryFolder().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        const Bytes bytes = Pattern(10240);
        WriteAll(large, bytes);
        auto stream = large.CreateRandomAccessStream();
        Bytes line(10240);
        ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
        EXPECT_EQ(line, bytes);
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(RawFiles().empty());
}

TEST_F(BufferedPictureSourceTest, WritesPastTheStorageAreRefusedAndASecondProviderOverwrites) {
    // 100 bytes stay in memory and 11000 go to a file; both must refuse with the same message.
    for (const int32_t width : {100, 11000}) {
        SCOPED_TRACE(width);
        TestBuffered source(8, width, 1, 1);
        auto provider = source.GetDataProvider();
        const Bytes bytes = Pattern(static_cast<size_t>(width));
        // Two writes fill the storage to its last byte, which is allowed. The position carries
        // over between them, so one further byte is already too many.
        provider->Write(bytes.data(), width - 1);
        provider->Write(bytes.data() + width - 1, 1);
        try {
            provider->Write(bytes.data(), 1);
            FAIL() << "wrote past the storage";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "<KvelImg::BufferedPictureSource::FileDataProvider> Writing outside buffer!");
        }
        provider.reset();
        const Bytes other(3, 0xEE);
        WriteAll(source, other);
        Bytes line(static_cast<size_t>(width) + 16);
        ASSERT_TRUE(source.CreateRandomAccessStream()->ReadLine(line.data(), line.data() + line.size()));
        // The three new bytes replace the start, and the fourth still comes from the first
        // provider: opening a second one does not clear the storage.
        EXPECT_EQ(Bytes(line.begin(), line.begin() + 4), (Bytes{0xEE, 0xEE, 0xEE, bytes[3]}));
    }
    TestBuffered source(8, 10, 1, 1);
    EXPECT_THROW(source.GetDataProvider()->Write(nullptr, -1), std::logic_error);
    // A height of -1 makes the storage size -10, which the constructor refuses.
    EXPECT_THROW(TestBuffered(8, 10, -1, 1), std::logic_error);
}

// One-bit runs from both kinds of storage.
TEST_F(BufferedPictureSourceTest, OneBitRunsInsideAndAcrossBytes) {
    // At width 16 the ten lines take 20 bytes and stay in memory; at 8192 they take 10 × 1024 =
    // 10240 bytes and go to a file.
    for (const int32_t width : {16, 8192}) {
        SCOPED_TRACE(width);
        TestBuffered source(1, width, 10, 1);
        Bytes bytes(static_cast<size_t>(source.GetStorageSize()), 0);
        const size_t line = static_cast<size_t>(width / 8);
        bytes[line * 3] = 0x05;      // bits 5 and 7 of line 3
        bytes[line * 3 + 1] = 0x80;  // bit 8
        WriteAll(source, bytes);
        auto stream = source.CreateRandomAccessStream();
        Bytes run(3, 0x77);
        ASSERT_TRUE(stream->ReadRun(5, 3, run.data(), 3));
        EXPECT_EQ(run, (Bytes{255, 0, 255}));
        ASSERT_TRUE(stream->ReadRun(6, 3, run.data(), 3));
        EXPECT_EQ(run, (Bytes{0, 255, 255}));
        ASSERT_TRUE(stream->ReadRun(0, 3, run.data(), 3));
        EXPECT_EQ(run, (Bytes{0, 0, 0}));
        // Outside the picture, or past the line: false.
        EXPECT_FALSE(stream->ReadRun(-1, 3, run.data(), 1));
        EXPECT_FALSE(stream->ReadRun(0, 10, run.data(), 1));
        EXPECT_FALSE(stream->ReadRun(0, -1, run.data(), 1));
        EXPECT_FALSE(stream->ReadRun(width - 2, 3, run.data(), 3));
        // 1 + 0x7FFFFFFF does not fit in 32 signed bits, so a bounds check that adds start and
        // count in that type could wrap and accept the run.
        EXPECT_FALSE(stream->ReadRun(1, 3, run.data(), 0x7FFFFFFF));
        EXPECT_FALSE(stream->ReadRun(2, 3, run.data(), -1));
        // The last three samples of the last line end exactly at the edge and are still valid.
        EXPECT_TRUE(stream->ReadRun(width - 3, 9, run.data(), 3));
    }
}

TEST_F(BufferedPictureSourceTest, FourBitStreamsOfFileAndMemory) {
    TestBuffered big(4, 4096, 6, 1);  // 12288 bytes
    ASSERT_FALSE(big.IsInMemory());
    Bytes bytes(12288, 0x0F);
    WriteAll(big, bytes);
    auto file = big.CreateRandomAccessStream();
    // The stream over a file widens 4-bit samples to 8 bits, hence 4096 bytes per line instead of
    // 2048. Each 0x0F holds the samples 0 and 15, which become 0 and 255. The stream over memory,
    // checked further down, reports 4 bits and returns the packed bytes as they are, so callers
    // must ask the stream for its depth, not the source.
    EXPECT_EQ(file->GetBitsPerComponent(), 8);
    EXPECT_EQ(file->GetBytesPerLine(), 4096);
    Bytes line(4096);
    for (int y = 0; y < 6; ++y) {
        ASSERT_TRUE(file->ReadLine(line.data(), line.data() + line.size())) << y;
        EXPECT_EQ(line[0], 0);
        EXPECT_EQ(line[1], 255);
        EXPECT_EQ(line[4095], 255);
    }
    EXPECT_FALSE(file->ReadLine(line.data(), line.data() + line.size()));
    Bytes run(2);
    // Sample 3 is the low half of its byte and sample 4 the high half of the next, so the run
    // starts in the middle of a byte.
    ASSERT_TRUE(file->ReadRun(3, 2, run.data(), 2));
    EXPECT_EQ(run, (Bytes{255, 0}));

    TestBuffered small(4, 4, 2, 1);
    ASSERT_TRUE(small.IsInMemory());
    WriteAll(small, {0x12, 0x34, 0x56, 0x78});
    auto memory = small.CreateRandomAccessStream();
    EXPECT_EQ(memory->GetBitsPerComponent(), 4);
    Bytes packed(16);
    ASSERT_TRUE(memory->ReadLine(packed.data(), packed.data() + packed.size()));
    EXPECT_EQ(packed[0], 0x12);
    EXPECT_EQ(packed[1], 0x34);
}

TEST_F(BufferedPictureSourceTest, ATruncatedFileGivesFalseForTheIncompleteLine) {
    TestBuffered source(8, 5000, 3, 1);
    WriteAll(source, Pattern(15000));
    const std::string path = source.GetTemporaryFile()->GetFullPathUtf8();
    // Cuts the file in the middle of the second line: bytes 0 to 4999 are whole, and only half of
    // the next 5000 remain.
    ASSERT_EQ(truncate(path.c_str(), 7500), 0);
    auto stream = source.CreateRandomAccessStream();
    Bytes line(5008);
    EXPECT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    Bytes run(10);
    // Runs depend on their own bytes, not on the whole line. This one needs bytes 5000 to 5009,
    // which exist; the next needs 7495 to 7504 and crosses the end at 7500; the last starts at
    // 10000, beyond it.
    EXPECT_TRUE(stream->ReadRun(0, 1, run.data(), 10));
    EXPECT_FALSE(stream->ReadRun(2495, 1, run.data(), 10));
    EXPECT_FALSE(stream->ReadRun(0, 2, run.data(), 1));
}

TEST_F(BufferedPictureSourceTest, OnlySharedStorageIsTheSame) {
    // a and b hold equal bytes in separate storage, so comparing contents would wrongly call them
    // the same. c lies in a file, which covers identity there and between the two kinds.
    TestBuffered a(8, 10, 1, 1), b(8, 10, 1, 1), c(8, 20000, 1, 1);
    WriteAll(a, Bytes(10, 1));
    WriteAll(b, Bytes(10, 1));
    EXPECT_TRUE(a.IsSameAs(a));
    EXPECT_FALSE(a.IsSameAs(b));
    EXPECT_TRUE(c.IsSameAs(c));
    EXPECT_FALSE(c.IsSameAs(a));
    FromScratchPictureSource scratch(10, 1, 1, 0, nullptr);
    EXPECT_FALSE(a.IsSameAs(scratch));
    EXPECT_TRUE(scratch.IsSameAs(scratch));
}

TEST_F(BufferedPictureSourceTest, AnAttachedPictureBufferReceivesEveryWriteAndNothingPastItsRows) {
    for (const int32_t width : {10, 4000}) {
        SCOPED_TRACE(width);
        TestBuffered source(8, width, 4, 3);
        // The buffer has three rows and the source four. The byte refused below would still fit
        // the storage, so it is the buffer's end that stops it.
        PictureBuffer buffer(nullptr, PictureRect{0, 0, width, 3}, 3);
        source.SetPictureBuffer(&buffer);
        auto provider = source.GetDataProvider();
        const Bytes bytes = Pattern(static_cast<size_t>(width) * 9);
        provider->Write(bytes.data(), width * 3);
        // This write covers two rows at once and must be split between them: row 1 starts at byte
        // width × 3, and row 2 ends with the last byte.
        provider->Write(bytes.data() + width * 3, width * 6);
        EXPECT_EQ(buffer.GetRow(1)[0], bytes[static_cast<size_t>(width) * 3]);
        EXPECT_EQ(buffer.GetRow(2)[width * 3 - 1], bytes.back());
        try {
            provider->Write(bytes.data(), 1);
            FAIL() << "wrote past the picture buffer";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(),
                         "<KvelImg::BufferedPictureSource::FileMemoryDataProvider> Writing outside picture buffer!");
        }
        // The source was declared before the buffer and outlives it, so it is detached here rather
        // than left with a pointer to a destroyed object.
        source.SetPictureBuffer(nullptr);
    }
}

TEST_F(BufferedPictureSourceTest, FromScratchSizesAndTheKindRefusal) {
    // An integer as third argument counts the colour channels and gives an inks picture; a colour
    // space there sets the channel count itself. The storage is 100 × 50 × (4 + 1) = 25000 bytes.
    FromScratchPictureSource inks(100, 50, 4, 1, nullptr);
    EXPECT_EQ(inks.GetColorSpace(), kPictureInks);
    EXPECT_EQ(inks.GetBitsPerComponent(), 8);
    EXPECT_EQ(inks.GetStorageSize(), 25000);
    EXPECT_EQ(inks.GetChannelName(0), u"ColorChannel#0");
    EXPECT_EQ(inks.GetChannelName(4), u"AlphaChannel#0");
    // Fewer names than channels are allowed: index 2 has none and falls back to its numbered
    // default.
    inks.SetChannelNames({u"Black", u"PANTONE 123"});
    EXPECT_EQ(inks.GetChannelName(1), u"PANTONE 123");
    EXPECT_EQ(inks.GetChannelName(2), u"ColorChannel#2");
    FromScratchPictureSource rgb(2, 2, kPictureRgb, 1, nullptr);
    EXPECT_EQ(rgb.GetColorChannelCount(), 3);
    EXPECT_EQ(rgb.GetChannelName(1), u"Green");
    EXPECT_EQ(FromScratchPictureSource(2, 2, kPictureGray, 0, nullptr).GetColorChannelCount(), 1);
    try {
        FromScratchPictureSource cmyk(2, 2, kPictureCmyk, 0, nullptr);
        FAIL() << "CMYK made by kind";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Using this ColorSpace, an other constructor should be used.");
    }
    EXPECT_TRUE(RawFiles().size() == 1u);  // the 25,000 bytes
}

TEST_F(BufferedPictureSourceTest, AFromScratchPicturePastFourGigabytesDoesNotWrap) {
    // 70000 × 70000 = 4,900,000,000 exceeds 2^32, so the product must be formed in 64 bits. The
    // second picture needs 2^34 bytes, which would wrap to exactly 0 in 32 bits and pass for a
    // tiny one.
    FromScratchPictureSource huge(70000, 70000, 1, 0, nullptr);
    EXPECT_EQ(huge.GetStorageSize(), 4900000000LL);
    EXPECT_FALSE(huge.IsInMemory());
    FromScratchPictureSource wider(65536, 65536, kPictureRgb, 1, nullptr);
    EXPECT_EQ(wider.GetStorageSize(), 65536LL * 65536 * 4);
}

// A just-in-time picture whose fill fails as an image error.
class FailingFill : public RawPictureSource {
public:
    FailingFill() : RawPictureSource(3, 2, 8, 0, 1, [](uint8_t* line) { line[0] = line[1] = line[2] = 9; }) {}
    // The base fills the storage with nines before the exception leaves, so the zeros the test
    // expects can only come from clearing after the failure. The counter shows whether a later
    // stream tries again.
    void FillBuffer() override {
        ++calls;
        RawPictureSource::FillBuffer();
        throw ImageException(u"UNREADABLE DATA");
    }
    int calls = 0;
};

TEST_F(BufferedPictureSourceTest, AThrowingFillGivesZerosOnce) {
    FailingFill source;
    Bytes line(16, 0x55);
    // The second round makes a new stream over the same source. A failed fill counts as done: the
    // lines read as zeros again, and the fill is not repeated.
    for (int round = 0; round < 2; ++round) {
        auto stream = source.CreateRandomAccessStream();
        for (int y = 0; y < 2; ++y) {
            ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
            EXPECT_EQ(Bytes(line.begin(), line.begin() + 3), Bytes(3, 0));
        }
        EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    }
    EXPECT_EQ(source.calls, 1);
    EXPECT_TRUE(source.IsFilled());
}

TEST_F(BufferedPictureSourceTest, RawSourcesDescribeThemselvesAndFillOnTheFirstStream) {
    int calls = 0;
    // The arguments after the depth are the alpha count, then the colour count. The function runs
    // once per row, and calls marks the row: the first holds 0 to 39, the second 100 to 139.
    RawPictureSource source(10, 2, 8, 1, 3, [&calls](uint8_t* line) {
        for (int i = 0; i < 40; ++i)
            line[i] = static_cast<uint8_t>(calls * 100 + i);
        ++calls;
    });
    EXPECT_EQ(source.GetStorageSize(), 80);
    EXPECT_EQ(source.GetChannelCount(), 4);
    EXPECT_EQ(source.GetColorSpace(), kPictureInks);
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    EXPECT_EQ(source.GetSourceKind(), 2);
    EXPECT_EQ(source.GetChannelName(0), u"ColorChannel#0");
    EXPECT_EQ(source.GetChannelName(2), u"ColorChannel#2");
    EXPECT_EQ(source.GetChannelInfo(3).GetType(), ChannelInfo::kAlpha);
    EXPECT_EQ(source.GetChannelInfo(2).GetType(), ChannelInfo::kColor);
    EXPECT_DOUBLE_EQ(source.GetHorizontalResolution(), 300.0);
    EXPECT_EQ(calls, 0);
    // Making the stream fills both rows at once, before any line is read; the second stream
    // further down finds them filled and does not call the function again.
    auto stream = source.CreateStream();
    EXPECT_EQ(calls, 2);
    Bytes line(48);
    ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(line[0], 100);
    EXPECT_EQ(line[39], 139);
    source.CreateStream();
    EXPECT_EQ(calls, 2);

    // A missing fill function is accepted by the constructor and fails only when a stream is made.
    // Unlike an ImageException, this error reaches the caller and leaves the source unfilled.
    RawPictureSource empty(4, 4, 8, 0, 1, nullptr);
    EXPECT_THROW(empty.CreateStream(), std::bad_function_call);
    EXPECT_FALSE(empty.IsFilled());
    EXPECT_THROW(RawPictureSource(4, 4, 16, 0, 1, nullptr), std::logic_error);
    EXPECT_THROW(RawPictureSource(4, 4, 1, 0, 1, nullptr), std::logic_error);
}

}  // namespace
