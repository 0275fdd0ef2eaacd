#pragma once
// Pixels produced once and read many times, at any line and any run: a
// memory block for small pictures, a private temporary file otherwise. The
// pixels are written once, in line order, through a data provider; every
// stream of the source then reads them back.
#include <cstdint>
#include <memory>
#include <vector>

#include "FileIO.h"
#include "FileSpec.h"
#include "PictureSource.h"

namespace KvelImg {

class PictureBuffer;

// Creates the empty file with O_EXCL and mode 0600; 0 or the errno.
int32_t CreatePrivateFile(const KvelSys::FileSpec& file);

class BufferedPictureSource : public RandomAccessPictureSource {
public:
    // Storage below this size stays in memory.
    static constexpr int64_t kMemoryLimit = 10240;

    // A file specification that deletes its file when destroyed.
    class ManagedFile {
    public:
        explicit ManagedFile(const KvelSys::FileSpec& file) : fFile(file) {}
        ~ManagedFile();
        ManagedFile(const ManagedFile&) = delete;
        ManagedFile& operator=(const ManagedFile&) = delete;
        const KvelSys::FileSpec& GetFileSpec() const { return fFile; }

    private:
        KvelSys::FileSpec fFile;
    };

    class DataProvider {
    public:
        virtual ~DataProvider();
        // Stores the bytes at the write position and advances it; a
        // std::logic_error for a write past the storage, which stores nothing.
        virtual void Write(const uint8_t* bytes, int64_t length) = 0;
    };

    // A std::logic_error "Can't create temporary file! (error: N)" when the
    // file cannot be made, and for a negative size.
    BufferedPictureSource(int32_t bitsPerComponent, int64_t storageSize);
    ~BufferedPictureSource() override;

    // Writes from the start of the storage; every write is also copied into
    // the picture buffer when one is attached.
    std::shared_ptr<DataProvider> GetDataProvider();
    // The caller keeps the buffer alive while it writes; null detaches it.
    void SetPictureBuffer(PictureBuffer* buffer) { fPictureBuffer = buffer; }

    bool IsSameAs(const PictureSource& other) const override;
    std::shared_ptr<RandomAccessPictureStream> CreateRandomAccessStream() override;

    int32_t GetStoredBitsPerComponent() const { return fBits; }
    int64_t GetStorageSize() const { return fStorageSize; }
    bool IsInMemory() const { return fMemory != nullptr; }
    // Null for memory storage.
    const KvelSys::FileSpec* GetTemporaryFile() const { return fFile ? &fFile->GetFileSpec() : nullptr; }

private:
    std::shared_ptr<std::vector<uint8_t>> fMemory;
    std::shared_ptr<ManagedFile> fFile;
    PictureBuffer* fPictureBuffer = nullptr;
    int32_t fBits;
    int64_t fStorageSize;
};

// Reads a buffered source's file: lines at one byte per sample, whatever the
// stored depth, and runs of pixels of any line.
class BufferedPictureStream : public RandomAccessPictureStream {
public:
    // A std::logic_error "Can't open temporary file for read!".
    BufferedPictureStream(const KvelSys::FileSpec& file, int32_t width, int32_t height, int32_t channels,
                          int32_t bits);
    ~BufferedPictureStream() override;

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fChannels; }
    int32_t GetBitsPerComponent() const override { return 8; }
    // False for a line the file does not hold whole.
    bool ReadLine(uint8_t* first, uint8_t* last) override;
    // False for a run outside the picture or not held whole by the file.
    bool ReadRun(int32_t x, int32_t y, uint8_t* destination, int32_t count) override;

private:
    KvelSys::FileIO fFile;
    std::vector<uint8_t> fPacked;
    std::vector<uint8_t> fConverted;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    int32_t fBits;
    int64_t fLineSize;
    int32_t fLinesRead = 0;
};

// A buffered source whose subclass writes every line the first time a
// stream is asked for.
class JustInTimePictureSource : public BufferedPictureSource {
public:
    explicit JustInTimePictureSource(int64_t byteSize) : BufferedPictureSource(8, byteSize) {}

    // A FillBuffer that fails with an ImageException leaves the picture all
    // zero, once; other exceptions pass and leave the source unfilled.
    std::shared_ptr<RandomAccessPictureStream> CreateRandomAccessStream() override;
    virtual void FillBuffer() = 0;

    bool IsFilled() const { return fFilled; }

private:
    bool fFilled = false;
};

}  // namespace KvelImg
