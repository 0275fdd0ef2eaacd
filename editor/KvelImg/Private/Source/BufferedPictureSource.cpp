/*
 * Keeps the samples of a picture in memory or, from kMemoryLimit bytes on, in a temporary file,
 * and reads them back through random access streams. Data goes in through a provider, which writes
 * one after the other from the start of the storage and can mirror the bytes into a picture
 * buffer. Streams return one byte per sample and unpack other depths on the way.
 * JustInTimePictureSource puts off the filling until the first stream is asked for. The temporary
 * file belongs to a shared ManagedFile, which deletes it when the last owner goes.
 */
#include "BufferedPictureSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "ApplicationFolders.h"
#include "Clock.h"
#include "FilePictureSource.h"
#include "FileSpecFunctions.h"
#include "InlinePictureStream.h"
#include "PictureBuffer.h"
#include "SampleConverters.h"
#include "platform/PlatformFiles.h"

namespace KvelImg {

namespace {

constexpr uint32_t kFileBuffer = 64 * 1024;

// 0 to 32767. The generator is seeded once and then keeps its state between calls.
uint32_t RandomNumber() {
    static std::minstd_rand generator{std::random_device{}()};
    return static_cast<uint32_t>(generator() % 32768u);
}

// "ZRN", the clock, a random number and the attempt, in a private file of
// the temporary folder.
KvelSys::FileSpec MakeTemporaryFile() {
    KvelSys::FileSpec folder;
    if (!KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("temp"), true))
        throw std::logic_error("Can't create temporary file! (error: " + std::to_string(ENOENT) + ")");
    // Only EEXIST leads to another round, whether Exists or the creation reports it. Attempts 0 to
    // 1000 are made before the error is thrown.
    for (int32_t attempt = 0;; ++attempt) {
        KvelSys::FileSpec file(folder);
        const std::string name = "ZRN" + std::to_string(KvelSys::GetMilliseconds()) +
                                 std::to_string(RandomNumber()) + std::to_string(attempt) + ".raw";
        int32_t error = file.SetFileName(name) ? 0 : EINVAL;
        if (error == 0 && file.Exists())
            error = EEXIST;
        if (error == 0)
            error = CreatePrivateFile(file);
        if (error == 0)
            return file;
        // A name another file took between the test and the creation: the
        // next attempt; anything else ends here.
        if (error != EEXIST || attempt >= 1000)
            throw std::logic_error("Can't create temporary file! (error: " + std::to_string(error) + ")");
    }
}

// The remaining room is compared instead of position + length, which could overflow. With size 100
// and position 90, a length of 20 fails because only 10 bytes are left; testing the position first
// keeps that difference from going negative.
void RequireSize(int64_t position, int64_t length, int64_t size) {
    if (length < 0 || position > size || length > size - position)
        throw std::logic_error("<KvelImg::BufferedPictureSource::FileDataProvider> Writing outside buffer!");
}

// Writes to the memory vector or, sequentially, to the temporary file.
class BufferedStorageWriter {
public:
    // A null memory pointer selects the file, and every later branch tests the same pointer. In
    // memory mode the file is never opened, so the file argument may be null.
    BufferedStorageWriter(std::shared_ptr<std::vector<uint8_t>> memory, const KvelSys::FileSpec* file,
                          int64_t size, const char* openError)
        : fMemory(std::move(memory)), fFile(file ? *file : KvelSys::FileSpec()), fSize(size) {
        // Read-write: a later provider overwrites from the start and keeps
        // the rest, as in memory (writing alone would cut the file).
        if (!fMemory && !fFile.Open(KvelSys::FileIOBase::ModeReadWrite, KvelSys::FileIOBase::KindSequential,
                                    kFileBuffer, true))
            throw std::logic_error(openError);
    }
    ~BufferedStorageWriter() {
        if (!fMemory)
            fFile.Close();
    }

    // Kept apart from Store so that a caller can finish all its own tests before the first byte is
    // written.
    void Check(int64_t length) const { RequireSize(fPosition, length, fSize); }
    // After Check.
    void Store(const uint8_t* bytes, int64_t length) {
        if (fMemory) {
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (length > 0)
                std::memcpy(fMemory->data() + fPosition, bytes, static_cast<size_t>(length));
        } else if (length > 0 &&
                   fFile.Write(bytes, static_cast<size_t>(length)) != static_cast<size_t>(length)) {
            throw std::logic_error(
                "<KvelImg::BufferedPictureSource::FileDataProvider> Cannot write to temporary image buffer!");
        }
        // Reached only when the bytes were stored: a failed file write throws first and leaves the
        // position where it was.
        fPosition += length;
    }
    int64_t Position() const { return fPosition; }

private:
    std::shared_ptr<std::vector<uint8_t>> fMemory;
    KvelSys::FileIO fFile;
    int64_t fSize;
    int64_t fPosition = 0;
};

class FileDataProvider : public BufferedPictureSource::DataProvider {
public:
    FileDataProvider(std::shared_ptr<std::vector<uint8_t>> memory, const KvelSys::FileSpec* file, int64_t size)
        : fWriter(std::move(memory), file, size, "<FileDataProvider> Can't open temporary image buffer for write!") {}

    void Write(const uint8_t* bytes, int64_t length) override {
        fWriter.Check(length);
        fWriter.Store(bytes, length);
    }

private:
    BufferedStorageWriter fWriter;
};

// Also copies every write into the rows of a picture buffer that covers the
// picture at one byte per sample.
class FileMemoryDataProvider : public BufferedPictureSource::DataProvider {
public:
    // The buffer is held by reference and must outlive the provider.
    FileMemoryDataProvider(std::shared_ptr<std::vector<uint8_t>> memory, const KvelSys::FileSpec* file, int64_t size,
                           PictureBuffer& buffer)
        : fWriter(std::move(memory), file, size,
                  "<FileMemoryDataProvider> Can't open temporary image buffer for write!"),
          fBuffer(buffer),
          fLineSize(static_cast<int64_t>(buffer.GetRectangle().Width()) * buffer.GetBytesPerPixel()) {}

    // Both limits, of the storage and of the picture buffer, are tested before Store, so a refused
    // write changes neither.
    void Write(const uint8_t* bytes, int64_t length) override {
        fWriter.Check(length);
        const int64_t start = fWriter.Position();
        const int64_t rows = fBuffer.GetRectangle().Height();
        // The row of the last byte decides. The line size is tested first because it is the
        // divisor.
        if (length > 0 && (fLineSize <= 0 || (start + length - 1) / fLineSize >= rows))
            throw std::logic_error(
                "<KvelImg::BufferedPictureSource::FileMemoryDataProvider> Writing outside picture buffer!");
        fWriter.Store(bytes, length);
        int64_t done = 0;
        // A write need not match the rows. With lines of 10 bytes, 15 bytes from position 8 are
        // split into 2 for row 0, 10 for row 1 and 3 for row 2.
        while (done < length) {
            const int64_t at = start + done;
            const int64_t offset = at % fLineSize;
            const int64_t block = std::min(fLineSize - offset, length - done);
            std::memcpy(fBuffer.GetRow(static_cast<int32_t>(at / fLineSize)) + offset, bytes + done,
                        static_cast<size_t>(block));
            done += block;
        }
    }

private:
    BufferedStorageWriter fWriter;
    PictureBuffer& fBuffer;
    int64_t fLineSize;
};

}  // namespace

// Returns 0 or an error number. A missing path gives EINVAL, which ends the loop in
// MakeTemporaryFile instead of starting another attempt.
int32_t CreatePrivateFile(const KvelSys::FileSpec& file) {
    const char* path = file.GetFullPathUtf8();
    if (path == nullptr || *path == 0)
        return EINVAL;
    return ovplatform::CreateNewFile(path, 0600);
}

// Runs when the last shared pointer to the file is released, so a temporary file lives as long as
// its source or any other holder of that pointer.
BufferedPictureSource::ManagedFile::~ManagedFile() {
    KvelSys::FileSpecFunctions functions;
    functions.Delete(fFile, false);
}

BufferedPictureSource::DataProvider::~DataProvider() = default;

BufferedPictureSource::BufferedPictureSource(int32_t bitsPerComponent, int64_t storageSize)
    : RandomAccessPictureSource(false), fBits(bitsPerComponent), fStorageSize(storageSize) {
    // Must come before the cast to size_t below, which would turn a negative size into a huge one.
    if (storageSize < 0)
        throw std::logic_error("<KvelImg::BufferedPictureSource> negative storage size");
    if (storageSize < kMemoryLimit)
        fMemory = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(storageSize), 0);
    else
        fFile = std::make_shared<ManagedFile>(MakeTemporaryFile());
}

BufferedPictureSource::~BufferedPictureSource() = default;

// Each provider has its own writer starting at position 0, so a second provider overwrites what
// the first one wrote.
std::shared_ptr<BufferedPictureSource::DataProvider> BufferedPictureSource::GetDataProvider() {
    const KvelSys::FileSpec* file = fFile ? &fFile->GetFileSpec() : nullptr;
    if (fPictureBuffer)
        return std::make_shared<FileMemoryDataProvider>(fMemory, file, fStorageSize, *fPictureBuffer);
    return std::make_shared<FileDataProvider>(fMemory, file, fStorageSize);
}

bool BufferedPictureSource::IsSameAs(const PictureSource& other) const {
    const auto* o = dynamic_cast<const BufferedPictureSource*>(&other);
    if (o == nullptr)
        return false;
    // Compares the identity of the storage, not its content: two sources with equal samples in
    // separate buffers differ. If one uses memory and the other a file, a set pointer meets a null
    // one and the result is false.
    return fMemory ? fMemory == o->fMemory : fFile == o->fFile;
}

std::shared_ptr<RandomAccessPictureStream> BufferedPictureSource::CreateRandomAccessStream() {
    // The memory is shared with the stream. A file stream gets only the file's location, not a
    // share in the ManagedFile.
    if (fMemory)
        return std::make_shared<InlinePictureStream>(fMemory, GetWidth(), GetHeight(), GetChannelCount(), fBits);
    return std::make_shared<BufferedPictureStream>(fFile->GetFileSpec(), GetWidth(), GetHeight(), GetChannelCount(),
                                                   fBits);
}

BufferedPictureStream::BufferedPictureStream(const KvelSys::FileSpec& file, int32_t width, int32_t height,
                                             int32_t channels, int32_t bits)
    : fFile(file), fWidth(width), fHeight(height), fChannels(channels), fBits(bits) {
    if (height < 0)
        throw std::logic_error("<KvelImg::BufferedPictureStream> negative height");
    // Both layouts go through the check, the packed line in the file and the line of one byte per
    // sample that callers receive; the returned sizes are not used here.
    CheckedBytesPerLine(bits, channels, width);
    CheckedBytesPerLine(8, channels, width);
    fLineSize = PackedLineSize(bits, channels, width);
    if (!fFile.Open(KvelSys::FileIOBase::ModeRead, KvelSys::FileIOBase::KindRandom, kFileBuffer, true))
        throw std::logic_error("Can't open temporary file for read!");
}

BufferedPictureStream::~BufferedPictureStream() { fFile.Close(); }

// Reads on from the file's current position without seeking, and ReadRun moves that same position.
// A line counts in fLinesRead only after it was read in full.
bool BufferedPictureStream::ReadLine(uint8_t* first, uint8_t* last) {
    CheckLineRange(first, last);
    if (fLinesRead >= fHeight)
        return false;
    const size_t size = static_cast<size_t>(fLineSize);
    if (fBits == 8) {
        if (fFile.Read(first, size) != size)
            return false;
    } else {
        fPacked.resize(size);
        if (fFile.Read(fPacked.data(), size) != size)
            return false;
        BitToOneByteConverter(fBits).Convert(first, fPacked.data(),
                                             static_cast<size_t>(fWidth) * static_cast<size_t>(fChannels));
    }
    ++fLinesRead;
    return true;
}

bool BufferedPictureStream::ReadRun(int32_t x, int32_t y, uint8_t* destination, int32_t count) {
    // Added in 64 bits, since x + count could overflow 32. An empty run is accepted even at x
    // equal to the width, as long as the row exists.
    const int64_t end = static_cast<int64_t>(x) + count;
    if (x < 0 || count < 0 || end > fWidth || y < 0 || y >= fHeight || (count > 0 && x >= fWidth))
        return false;
    if (count == 0)
        return true;
    const int64_t channels = fChannels;
    const int64_t samples = count * channels;
    if (fBits == 8) {
        if (!fFile.Seek(y * fLineSize + x * channels, KvelSys::FileIOBase::SeekFromStart))
            return false;
        return fFile.Read(destination, static_cast<size_t>(samples)) == static_cast<size_t>(samples);
    }
    const int64_t bits = fBits;
    // From here on positions are in bits: b is the first bit of the run and n its length. With 1
    // bit, one channel and lines of 2 bytes, x 3, y 1 and count 4 give b = 19 and n = 4, so
    // firstByte is 2 and a single byte is read.
    const int64_t b = x * channels * bits + y * fLineSize * 8;
    const int64_t n = samples * bits;
    const int64_t firstByte = b / 8;
    const int64_t bytes = (b + n + 7) / 8 - firstByte;
    if (bytes > std::numeric_limits<int32_t>::max() || bits <= 0)
        return false;
    if (!fFile.Seek(firstByte, KvelSys::FileIOBase::SeekFromStart))
        return false;
    fPacked.resize(static_cast<size_t>(bytes));
    if (fFile.Read(fPacked.data(), fPacked.size()) != fPacked.size())
        return false;
    if (b % 8 == 0) {
        BitToOneByteConverter(fBits).Convert(destination, fPacked.data(), static_cast<size_t>(samples));
        return true;
    }
    // The run starts inside a byte, so all samples of the bytes read are unpacked and the leading
    // ones skipped. In the example above 8 samples are unpacked and 4 are copied from index 3.
    const size_t held = static_cast<size_t>(bytes * 8 / bits);
    fConverted.resize(held);
    BitToOneByteConverter(fBits).Convert(fConverted.data(), fPacked.data(), held);
    std::memcpy(destination, fConverted.data() + (b % 8) / bits, static_cast<size_t>(samples));
    return true;
}

std::shared_ptr<RandomAccessPictureStream> JustInTimePictureSource::CreateRandomAccessStream() {
    // The flag is set only after the storage was filled, by FillBuffer or with zeros. Any
    // exception other than ImageException passes through and leaves it unset, so the next call
    // tries again.
    if (!fFilled) {
        try {
            FillBuffer();
        } catch (const ImageException&) {
            const std::vector<uint8_t> zeros(
                static_cast<size_t>(PackedLineSize(GetStoredBitsPerComponent(), GetChannelCount(), GetWidth())), 0);
            // A new provider starts at the beginning, so the zeros also replace lines FillBuffer
            // had written before it failed. The storage must have room for all the lines, as Write
            // throws past its end.
            std::shared_ptr<DataProvider> provider = GetDataProvider();
            for (int32_t y = 0; y < GetHeight(); ++y)
                provider->Write(zeros.data(), static_cast<int64_t>(zeros.size()));
        }
        fFilled = true;
    }
    return BufferedPictureSource::CreateRandomAccessStream();
}

}  // namespace KvelImg
