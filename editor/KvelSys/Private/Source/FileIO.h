#pragma once
// Buffered reading and writing of one existing file, addressed by its
// FileSpec: a buffer window over the file, a 64-bit position, typed
// integers in either byte order, lines of 8-bit and 16-bit text and
// byte-order marks. Nothing is opened by the constructor and nothing ever
// throws: failures answer false, 0 or a short count.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {

class FileIOBase {
public:
    // Open modes. Append moves to the end and then behaves as write.
    enum { ModeWrite = 0, ModeRead = 1, ModeReadWrite = 2, ModeAppend = 3 };
    // Access kinds; the 16 bit marks the unbuffered ones.
    enum { KindUnbuffered = 16, KindUnbufferedFlushed = 17, KindSequential = 32, KindRandom = 33 };
    enum { ForkData = 0, ForkResource = 1 };
    // Seek origins.
    enum { SeekFromStart = 0, SeekFromEnd = 1, SeekFromCurrent = 2 };
    enum { LineEndAny = 0, LineEndDefault = 1, LineEndCR = 2, LineEndCRLF = 3, LineEndLF = 4 };
    enum { LineComplete = 1, LineAtEnd = 2, LineTruncated = 3 };
    enum { LittleEndian = 0, BigEndian = 1 };

    explicit FileIOBase(const FileSpec& file);
    virtual ~FileIOBase();
    FileIOBase(const FileIOBase&) = delete;
    FileIOBase& operator=(const FileIOBase&) = delete;

    virtual bool Open(int32_t mode) = 0;
    virtual bool OpenFork(int32_t fork, int32_t mode) = 0;
    virtual bool Close() = 0;
    // The file ends at the position.
    virtual bool Truncate() = 0;
    virtual uint64_t GetSize() = 0;
    virtual bool IsOpen() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint32_t FillBuffer() = 0;
    virtual uint32_t FlushBuffer() = 0;
    virtual uint64_t SetPosition(uint64_t position) = 0;
    virtual size_t WriteDirect(const void* data, size_t length, bool wait) = 0;
    virtual size_t ReadDirect(void* data, size_t length, bool wait) = 0;

    // Both advance the position by the count; Write gives 0 in ModeRead.
    size_t Read(void* data, size_t length);
    size_t Write(const void* data, size_t length);
    // Origin 0 from the start, 1 back from the end, 2 from the position.
    bool Seek(int64_t offset, int32_t origin);
    bool IsAtEnd();

    // In the file byte order; 0 when nothing could be read.
    int32_t ReadInt32();
    int16_t ReadInt16();
    uint8_t ReadByte();
    bool WriteInt32(int32_t value);
    bool WriteInt16(int16_t value);
    bool WriteByte(uint8_t value);

    // Up to `capacity` bytes or characters: LineComplete (the line end is
    // replaced by zeros and consumed), LineAtEnd (the rest of the file,
    // terminated) or LineTruncated (the buffer is full and not terminated).
    int32_t ReadLine(char* buffer, size_t capacity, int32_t lineEnd = LineEndAny);
    int32_t ReadLine(char16_t* buffer, size_t capacity, int32_t lineEnd = LineEndAny);
    // The whole line, however long: LineComplete or LineAtEnd.
    int32_t ReadLine(std::string& line, int32_t lineEnd = LineEndAny);
    int32_t ReadLine(uni16string& line, int32_t lineEnd = LineEndAny);
    bool WriteLine(const char* text, int32_t lineEnd = LineEndDefault);
    bool WriteLine(const char16_t* text, int32_t lineEnd = LineEndDefault);
    bool WriteLine(const uni16string& text, int32_t lineEnd = LineEndDefault);

    bool WriteByteOrderMark();
    // 0xFFFE for a 16-bit mark, 0xEFBBBF for UTF-8, 0 for none (back at 0).
    uint32_t ReadByteOrderMark();

    void SetFileByteOrder(uint8_t order) { fFileByteOrder = order; }
    uint8_t GetFileByteOrder() const { return fFileByteOrder; }
    bool IsUTF8() const { return fUTF8; }
    void SetUTF8(bool utf8) { fUTF8 = utf8; }
    const FileSpec& Spec() const { return fFile; }

protected:
    bool IsUnbuffered() const { return (fKind & 16) != 0; }
    // The dirty bytes written out before the window moves.
    void FlushIfNeeded();
    bool Swapped() const { return fFileByteOrder != fHostByteOrder; }
    bool WriteUnits(const char16_t* text, size_t count);

    FileSpec fFile;
    bool fOpen = false;
    int32_t fMode = 0;
    int32_t fKind = 0;
    uint32_t fBufferSize = 0;
    uint64_t fPosition = 0;
    std::vector<uint8_t> fBuffer;
    uint64_t fWindowStart = 0;
    uint32_t fCursor = 0;
    uint32_t fValid = 0;
    bool fDirty = false;
    uint8_t fFileByteOrder = LittleEndian;
    uint8_t fHostByteOrder = LittleEndian;
    bool fUTF8 = false;
};

class FileIO : public FileIOBase {
public:
    explicit FileIO(const FileSpec& file);
    ~FileIO() override;

    bool Open(int32_t mode) override;
    bool OpenFork(int32_t fork, int32_t mode) override;
    bool Close() override;
    bool Truncate() override;
    uint64_t GetSize() override;
    bool IsOpen() const override;
    uint64_t GetPosition() const override;
    uint32_t FillBuffer() override;
    uint32_t FlushBuffer() override;
    uint64_t SetPosition(uint64_t position) override;
    // Unless synchronous, unbuffered or asked to wait, the transfer is left
    // to the file's worker thread and the answer comes at once (the length,
    // or what the file holds from the position for a read). One request is
    // outstanding at a time: a second one waits for the first to be carried
    // out, and Close waits for the last; the data must stay untouched until
    // then.
    size_t WriteDirect(const void* data, size_t length, bool wait) override;
    size_t ReadDirect(void* data, size_t length, bool wait) override;

    // Never creates the file. A buffer size of 0 takes the kind's default.
    virtual bool Open(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    virtual bool OpenFork(int32_t fork, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    // The resource fork of a file copied from a Macintosh volume, from the
    // first of the places below that opens.
    virtual bool OpenResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    // "._name" beside the file; reading starts at its resource entry.
    virtual bool OpenAppleDoubleResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    // There are no alternate data streams here: always false.
    virtual bool OpenStreamResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    // The file of the same name in ".HSResource" or ".rsrc" beside it.
    virtual bool OpenHSResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    virtual bool OpenRsrcResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);

private:
    enum { RequestRead = 0, RequestWrite = 1, RequestQuit = 2 };
    struct Request {
        int32_t kind = RequestRead;
        void* data = nullptr;
        size_t length = 0;
        uint64_t offset = 0;
    };

    size_t ReadAt(void* data, size_t length, uint64_t offset);
    size_t WriteAt(const void* data, size_t length, uint64_t offset);
    // Opens the file that `locate` names, starting from a copy of this
    // file's FileSpec; this file's own FileSpec is kept when that fails.
    template <typename Locate>
    bool OpenElsewhere(Locate locate, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
    bool SeekToAppleDoubleResource();
    void Post(const Request& request);
    void Work();

    int fHandle;
    bool fSynchronous = true;
    uint64_t fSize = 0;
    std::thread fWorker;
    std::mutex fRequestLock;
    std::condition_variable fRequestChanged;
    Request fRequest;
    bool fPending = false;
    bool fBusy = false;
};

}  // namespace KvelSys
