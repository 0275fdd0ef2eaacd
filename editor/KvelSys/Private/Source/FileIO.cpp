/*
 * Reads and writes a file through one buffer that serves as a window on it, or directly for the
 * unbuffered kinds. fWindowStart is the file offset of the buffer's first byte, fValid the number
 * of bytes held and fCursor the place within them; fPosition follows as their logical sum. Read,
 * Write and Seek work on the window and call FillBuffer and FlushBuffer when they leave it, while
 * the line, integer and byte order mark calls build on those three. FileIO supplies the platform
 * transfers, an optional worker thread and the search for a resource fork in companion files.
 */
#include "FileIO.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

uint32_t DefaultBufferSize(int32_t kind) {
    if (kind == FileIOBase::KindSequential) return 0x40000;
    if (kind == FileIOBase::KindRandom) return 0x10000;
    return 0x1000;
}

// base + offset; false below 0 or beyond the 64-bit range.
bool Offset(uint64_t base, int64_t offset, uint64_t& target) {
    // A sum past the 64-bit range wraps round and comes out smaller than base, which the
    // comparison catches.
    if (offset >= 0) {
        target = base + static_cast<uint64_t>(offset);
        return target >= base;
    }
    // Negating INT64_MIN directly would overflow, so one is added before the negation and again
    // after it: -5 gives -(-4) + 1 = 5.
    const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (back > base) return false;
    target = base - back;
    return true;
}

char16_t SwapUnit(char16_t c) { return static_cast<char16_t>(((c & 0xFF) << 8) | ((c >> 8) & 0xFF)); }

// Matches the unit in either byte order, so that text can be scanned before it is swapped: a
// carriage return may arrive as 0x000D or 0x0D00.
bool IsUnit(char16_t c, char16_t unit) { return c == unit || c == SwapUnit(unit); }

// The bytes or units a line end writes.
const char* LineEndText(int32_t lineEnd) {
    switch (lineEnd) {
        case FileIOBase::LineEndAny: return "\n";
        case FileIOBase::LineEndDefault:
        case FileIOBase::LineEndCRLF: return "\r\n";
        case FileIOBase::LineEndCR: return "\r";
        default: return "\n";
    }
}

// Where the line end of the code begins in units [0, count) of `text`, and
// the index just after it; false when there is none. `peek` answers the
// unit after the last one read (consuming it) or -1 at the end of the file.
template <typename Unit, typename IsCR, typename IsLF, typename IsOther>
bool FindLineEnd(Unit* text, size_t count, int32_t lineEnd, IsCR isCR, IsLF isLF, IsOther isOther, size_t& after,
                 bool& peekLF) {
    // The line end is overwritten with zero, which makes the text before it a terminated string.
    // In "ab\r\ncd" with LineEndAny the CR at 2 becomes zero and `after` is 4.
    peekLF = false;
    for (size_t i = 0; i < count; ++i) {
        const Unit c = text[i];
        switch (lineEnd) {
            case FileIOBase::LineEndAny:
                if (isCR(c)) {
                    text[i] = 0;
                    after = i + 1;
                    if (after < count && isLF(text[after])) ++after;
                    else if (after == count) peekLF = true;
                    return true;
                }
                if (isLF(c) || isOther(c)) {
                    text[i] = 0;
                    after = i + 1;
                    return true;
                }
                break;
            case FileIOBase::LineEndCR:
                if (isCR(c)) {
                    text[i] = 0;
                    after = i + 1;
                    return true;
                }
                break;
            case FileIOBase::LineEndDefault:
            case FileIOBase::LineEndCRLF:
                if (isCR(c) && i + 1 < count && isLF(text[i + 1])) {
                    text[i] = text[i + 1] = 0;
                    after = i + 2;
                    return true;
                }
                // An LF that opens the scanned units ends a line by itself here; one further in
                // without a CR before it stays part of the text.
                if (i == 0 && isLF(c)) {
                    text[i] = 0;
                    after = 1;
                    return true;
                }
                break;
            default:
                if (isLF(c)) {
                    text[i] = 0;
                    after = i + 1;
                    return true;
                }
                break;
        }
    }
    return false;
}

}  // namespace

// ---- FileIOBase ----

FileIOBase::FileIOBase(const FileSpec& file) : fFile(file) {}

FileIOBase::~FileIOBase() = default;

void FileIOBase::FlushIfNeeded() {
    // Write mode goes by the byte count, while read-write mode needs fDirty, because its buffer
    // may hold bytes that were merely read.
    if ((fMode == ModeWrite && fValid > 0) || (fMode == ModeReadWrite && fDirty)) FlushBuffer();
}

size_t FileIOBase::Read(void* data, size_t length) {
    // A count below `length` means the file ended or the read failed; the two are not told apart.
    if (!IsOpen() || length == 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(data);
    size_t count = 0;
    if (IsUnbuffered()) {
        count = ReadDirect(data, length, true);
    } else if (length <= fValid - fCursor) {
        std::memcpy(out, fBuffer.data() + fCursor, length);
        fCursor += static_cast<uint32_t>(length);
        count = length;
    } else {
        // Takes what is left in the buffer and then refills it as often as needed. With a
        // 4096-byte buffer, the cursor at 4000 and 5000 bytes wanted, it copies 96, 4096 and 808,
        // and the cursor ends at 808.
        count = fValid - fCursor;
        if (count > 0) std::memcpy(out, fBuffer.data() + fCursor, count);
        fCursor = fValid;
        // FillBuffer overwrites the buffer, so changed bytes must reach the file first.
        FlushIfNeeded();
        while (count < length && FillBuffer() > 0) {
            const size_t take = std::min<size_t>(fValid, length - count);
            std::memcpy(out + count, fBuffer.data(), take);
            fCursor = static_cast<uint32_t>(take);
            count += take;
        }
    }
    fPosition += count;
    return count;
}

size_t FileIOBase::Write(const void* data, size_t length) {
    if (!IsOpen() || fMode == ModeRead || length == 0) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t count = 0;
    if (IsUnbuffered()) {
        count = WriteDirect(data, length, true);
    } else if (length <= fBufferSize - fCursor) {
        std::memcpy(fBuffer.data() + fCursor, in, length);
        fCursor += static_cast<uint32_t>(length);
        // Writing inside the held bytes must not shorten them; fValid grows only when the cursor
        // passes it.
        fValid = std::max(fValid, fCursor);
        fDirty = true;
        count = length;
    } else {
        // Tops up the buffer, then flushes and refills it in turn. The last piece stays in memory
        // until a later flush, so success here does not mean that the bytes are in the file.
        count = fBufferSize - fCursor;
        if (count > 0) std::memcpy(fBuffer.data() + fCursor, in, count);
        fCursor = fValid = fBufferSize;
        fDirty = true;
        while (count < length) {
            const uint32_t held = fValid;
            // A file that takes less than the buffer held has failed: what
            // it refused is not counted, and the position stays where the
            // file ends being written.
            if (FlushBuffer() != held) {
                const uint64_t start = fPosition;
                fPosition = fWindowStart;
                return fWindowStart > start ? static_cast<size_t>(fWindowStart - start) : 0;
            }
            const size_t take = std::min<size_t>(fBufferSize, length - count);
            std::memcpy(fBuffer.data(), in + count, take);
            fCursor = fValid = static_cast<uint32_t>(take);
            fDirty = true;
            count += take;
        }
    }
    fPosition += count;
    return count;
}

bool FileIOBase::Seek(int64_t offset, int32_t origin) {
    if (!IsOpen()) return false;
    // In a buffered file the window and cursor give the current place; without a buffer fPosition
    // alone does.
    const uint64_t here = IsUnbuffered() ? fPosition : fWindowStart + fCursor;
    uint64_t target = 0;
    if (origin == SeekFromStart) {
        if (!Offset(0, offset, target)) return false;
    } else if (origin == SeekFromEnd) {
        const uint64_t size = GetSize();
        // The offset counts backwards from the end and is negated below, which INT64_MIN would not
        // survive. For a size of 100, offset 10 gives 90, -5 gives 105, and 150 stops at 0.
        if (offset == INT64_MIN) return false;
        if (offset > 0 && static_cast<uint64_t>(offset) > size) target = 0;
        else if (!Offset(size, -offset, target)) return false;
    } else if (origin == SeekFromCurrent) {
        if (!Offset(here, offset, target)) return false;
    } else {
        return false;
    }
    // A sequential file does not move: the call succeeds only if the target is already the current
    // place.
    if (fKind == KindSequential) return target == fWindowStart + fCursor;
    if (fMode == ModeRead && origin != SeekFromEnd) target = std::min(target, GetSize());
    if (IsUnbuffered()) {
        SetPosition(target);
        return true;
    }
    // A target inside the window, its end included, just moves the cursor and keeps unwritten
    // bytes in the buffer. With a window at 4096 holding 4096 bytes, that covers 4096 to 8192.
    if (target < fWindowStart || target > fWindowStart + fValid) {
        FlushIfNeeded();
        fWindowStart = target;
        // fValid must be zero here, because FillBuffer adds it to fWindowStart before reading.
        fValid = fCursor = 0;
        fDirty = false;
    } else {
        fCursor = static_cast<uint32_t>(target - fWindowStart);
    }
    fPosition = target;
    return true;
}

bool FileIOBase::IsAtEnd() { return !IsOpen() || GetPosition() >= GetSize(); }

int32_t FileIOBase::ReadInt32() {
    // Bytes a short read does not deliver stay zero, so 0 may be a value or the end of the file.
    // The shifts below take the lowest byte first on any host; big-endian 00 00 01 02 is reversed
    // and gives 258.
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    if (fFileByteOrder == BigEndian) std::reverse(b, b + 4);
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int16_t FileIOBase::ReadInt16() {
    uint8_t b[2] = {0, 0};
    Read(b, 2);
    if (fFileByteOrder == BigEndian) std::swap(b[0], b[1]);
    return static_cast<int16_t>(uint16_t(b[0] | b[1] << 8));
}

uint8_t FileIOBase::ReadByte() {
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

bool FileIOBase::WriteInt32(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    // Splitting by shifts fixes the order as lowest byte first whatever the host, so reversing for
    // a big-endian file is all that is left to do.
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (fFileByteOrder == BigEndian) std::reverse(b, b + 4);
    return Write(b, 4) == 4;
}

bool FileIOBase::WriteInt16(int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    if (fFileByteOrder == BigEndian) std::swap(b[0], b[1]);
    return Write(b, 2) == 2;
}

bool FileIOBase::WriteByte(uint8_t value) { return Write(&value, 1) == 1; }

int32_t FileIOBase::ReadLine(char* buffer, size_t capacity, int32_t lineEnd) {
    // Reads a full buffer at once rather than byte by byte, then seeks back over what lies behind
    // the line end: of six bytes "ab\r\ncd", two are given back.
    const size_t count = Read(buffer, capacity);
    size_t after = 0;
    bool peekLF = false;
    auto isCR = [](char c) { return c == kCR; };
    auto isLF = [](char c) { return c == kLF; };
    auto never = [](char) { return false; };
    if (FindLineEnd(buffer, count, lineEnd, isCR, isLF, never, after, peekLF)) {
        if (count > after) Seek(-static_cast<int64_t>(count - after), SeekFromCurrent);
        // A CR LF pair split by the end of the buffer is one line end.
        char next = 0;
        if (peekLF && Read(&next, 1) == 1 && next != kLF) Seek(-1, SeekFromCurrent);
        return LineComplete;
    }
    // A truncated line fills the buffer and has no terminator, so the caller must go by the
    // capacity. In the last case count is below capacity, which leaves room for the zero.
    if (count == capacity) return LineTruncated;
    buffer[count] = 0;
    return LineAtEnd;
}

int32_t FileIOBase::ReadLine(char16_t* buffer, size_t capacity, int32_t lineEnd) {
    // An odd last byte of the file is consumed but never scanned.
    const size_t bytes = Read(buffer, capacity * 2);
    const size_t count = bytes / 2;
    size_t after = 0;
    bool peekLF = false;
    auto isCR = [](char16_t c) { return IsUnit(c, u'\r'); };
    auto isLF = [](char16_t c) { return IsUnit(c, u'\n'); };
    auto isSeparator = [](char16_t c) { return IsUnit(c, u'\u2028') || IsUnit(c, u'\u2029'); };
    const bool found = FindLineEnd(buffer, count, lineEnd, isCR, isLF, isSeparator, after, peekLF);
    // Swapping waits until the scan is done, since its tests accept both orders; the zeros it
    // wrote are unchanged by the swap.
    if (Swapped()) {
        for (size_t i = 0; i < count; ++i) buffer[i] = SwapUnit(buffer[i]);
    }
    if (found) {
        // Counted in bytes so that an odd last byte is given back too: 13 bytes read and 4 units
        // used seek back by 5.
        if (bytes > after * 2) Seek(-static_cast<int64_t>(bytes - after * 2), SeekFromCurrent);
        char16_t next = 0;
        if (peekLF && Read(&next, 2) == 2 && !isLF(next)) Seek(-2, SeekFromCurrent);
        return LineComplete;
    }
    if (count == capacity) return LineTruncated;
    buffer[count] = 0;
    return LineAtEnd;
}

int32_t FileIOBase::ReadLine(std::string& line, int32_t lineEnd) {
    line.clear();
    char buffer[256];
    for (;;) {
        const int32_t result = ReadLine(buffer, sizeof buffer, lineEnd);
        if (result == LineTruncated) {
            // A truncated piece carries no terminator and is appended whole; the next round goes
            // on where it stopped.
            line.append(buffer, sizeof buffer);
            continue;
        }
        // The zero over the line end, or the one after the last character, bounds the final piece.
        line.append(buffer, strnlen(buffer, sizeof buffer));
        return result;
    }
}

int32_t FileIOBase::ReadLine(uni16string& line, int32_t lineEnd) {
    line.clear();
    char16_t buffer[256];
    const size_t capacity = sizeof buffer / sizeof buffer[0];
    for (;;) {
        const int32_t result = ReadLine(buffer, capacity, lineEnd);
        if (result == LineTruncated) {
            line.append(buffer, capacity);
            continue;
        }
        size_t length = 0;
        while (length < capacity && buffer[length] != 0) ++length;
        line.append(buffer, length);
        return result;
    }
}

bool FileIOBase::WriteLine(const char* text, int32_t lineEnd) {
    const size_t length = std::strlen(text);
    const char* end = LineEndText(lineEnd);
    const size_t endLength = std::strlen(end);
    const bool whole = Write(text, length) == length;
    // The line end is written even after a short text write, but success needs both to be
    // complete.
    return Write(end, endLength) == endLength && whole;
}

bool FileIOBase::WriteUnits(const char16_t* text, size_t count) {
    size_t done = 0;
    // Units are swapped in a local piece, so the caller's text stays untouched and needs no full
    // copy.
    char16_t piece[256];
    while (done < count) {
        const size_t n = std::min(count - done, sizeof piece / sizeof piece[0]);
        for (size_t i = 0; i < n; ++i) piece[i] = Swapped() ? SwapUnit(text[done + i]) : text[done + i];
        if (Write(piece, n * 2) != n * 2) return false;
        done += n;
    }
    return true;
}

bool FileIOBase::WriteLine(const uni16string& text, int32_t lineEnd) {
    uni16string end;
    // The line end is plain ASCII, so widening each character is enough; WriteUnits then puts it
    // in the file's byte order.
    for (const char* p = LineEndText(lineEnd); *p != 0; ++p) end.push_back(static_cast<char16_t>(*p));
    const bool whole = WriteUnits(text.data(), text.size());
    return WriteUnits(end.data(), end.size()) && whole;
}

bool FileIOBase::WriteLine(const char16_t* text, int32_t lineEnd) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return WriteLine(uni16string(text, length), lineEnd);
}

bool FileIOBase::WriteByteOrderMark() {
    // Going through WriteInt16 gives the mark the file's own byte order: FF FE for little-endian
    // and FE FF for big-endian.
    if (!fUTF8) return WriteInt16(static_cast<int16_t>(0xFEFF));
    static const uint8_t kMark[3] = {0xEF, 0xBB, 0xBF};
    return Write(kMark, 3) == 3;
}

uint32_t FileIOBase::ReadByteOrderMark() {
    // Must be called at the start of the file. Both 16-bit orders answer 0xFFFE, so the caller
    // finds the actual order in fFileByteOrder; the position is left just behind the mark.
    uint8_t b[2] = {0, 0};
    const size_t got = Read(b, 2);
    if (got == 2 && b[0] == 0xFF) {
        fFileByteOrder = LittleEndian;
        fUTF8 = false;
        return 0xFFFE;
    }
    if (got == 2 && b[0] == 0xFE) {
        fFileByteOrder = b[1] == 0xFF ? BigEndian : LittleEndian;
        fUTF8 = false;
        return 0xFFFE;
    }
    if (got == 2 && b[0] == 0xEF && b[1] == 0xBB) {
        uint8_t third = 0;
        if (Read(&third, 1) == 1 && third == 0xBF) {
            fUTF8 = true;
            fFileByteOrder = LittleEndian;
            return 0xEFBBBF;
        }
    }
    // Without a mark the bytes already read belong to the text, so reading starts over at 0, and
    // the text counts as UTF-8.
    Seek(0, SeekFromStart);
    fFileByteOrder = fHostByteOrder;
    fUTF8 = true;
    return 0;
}

// ---- FileIO ----

FileIO::FileIO(const FileSpec& file) : FileIOBase(file), fHandle(ovplatform::kInvalidFileHandle) {}

FileIO::~FileIO() { Close(); }

bool FileIO::Open(int32_t mode) { return Open(mode, KindRandom, 0, true); }

bool FileIO::OpenFork(int32_t fork, int32_t mode) { return OpenFork(fork, mode, KindRandom, 0, true); }

bool FileIO::OpenFork(int32_t fork, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    if (fork == ForkData) return Open(mode, kind, bufferSize, synchronous);
    if (fork == ForkResource) return OpenResourceFork(mode, kind, bufferSize, synchronous);
    return false;
}

bool FileIO::Open(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    // Opens existing files only and creates none. The members are set once the handle and the size
    // are known, so a failure up to there leaves the object as it was.
    if (fOpen || !fFile.IsSet() || !fFile.Exists() || fFile.IsFolder()) return false;
    if (mode < ModeWrite || mode > ModeAppend) return false;
    const bool unbuffered = (kind & 16) != 0;
    ovplatform::FileOpenRequest request;
    request.access = mode == ModeWrite  ? ovplatform::kFileAccessWrite
                     : mode == ModeRead ? ovplatform::kFileAccessRead
                                        : ovplatform::kFileAccessRead | ovplatform::kFileAccessWrite;
    request.creation = ovplatform::FileCreation::OpenExisting;
    request.sharing = ovplatform::FileSharing::Read;
    request.writeThrough = kind == KindUnbufferedFlushed;
    std::string path;
    fFile.GetPath(path);
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    if (path.empty() || ovplatform::OpenFile(path, request, handle) != 0) return false;
    int64_t size = 0;
    if (ovplatform::GetFileSize(handle, size) != 0 || size < 0) {
        ovplatform::CloseFile(handle);
        return false;
    }
    fHandle = handle;
    fSize = static_cast<uint64_t>(size);
    // The unbuffered kinds always run synchronously and start no worker thread.
    fSynchronous = synchronous || unbuffered;
    fMode = mode;
    fKind = kind;
    fBufferSize = unbuffered ? 0 : bufferSize == 0 ? DefaultBufferSize(kind) : bufferSize;
    fPosition = 0;
    if (!fSynchronous) {
        fPending = fBusy = false;
        try {
            fWorker = std::thread(&FileIO::Work, this);
        } catch (...) {
            // fOpen is still false, so Close would do nothing; the handle has to be released here.
            ovplatform::CloseFile(fHandle);
            fHandle = ovplatform::kInvalidFileHandle;
            return false;
        }
    }
    if (unbuffered) {
        // Swapping with an empty vector gives the memory back, which clear() does not promise.
        std::vector<uint8_t>().swap(fBuffer);
    } else if (fBuffer.size() != fBufferSize) {
        fBuffer.assign(fBufferSize, 0);
    }
    fWindowStart = 0;
    fCursor = fValid = 0;
    fDirty = false;
    // Must be set before the calls below, since Truncate and Seek give up at once on a closed
    // file.
    fOpen = true;
    if (mode == ModeWrite) {
        Truncate();
    } else if (mode == ModeAppend) {
        Seek(0, SeekFromEnd);
        // Append turns into plain writing after the seek, because FlushIfNeeded knows ModeWrite
        // and ModeReadWrite but not ModeAppend.
        fMode = ModeWrite;
    }
    return fOpen;
}

bool FileIO::Close() {
    if (!fOpen) return false;
    // Held bytes must go out while the handle is still open.
    if (!IsUnbuffered()) FlushIfNeeded();
    if (fWorker.joinable()) {
        Request quit;
        quit.kind = RequestQuit;
        // Post waits for an earlier request to finish, so quitting does not cut off a transfer;
        // the handle is closed only after the thread has ended.
        Post(quit);
        fWorker.join();
    }
    ovplatform::CloseFile(fHandle);
    fHandle = ovplatform::kInvalidFileHandle;
    fOpen = false;
    return true;
}

bool FileIO::Truncate() {
    if (!fOpen) return false;
    if (!IsUnbuffered()) {
        // Cuts the file at the current position. Bytes before it may still be in the buffer and
        // must be written first; the window then restarts empty at the cut, so nothing held from
        // behind it remains.
        FlushIfNeeded();
        fWindowStart = fPosition;
        fCursor = fValid = 0;
        fDirty = false;
    }
    if (ovplatform::TruncateFile(fHandle, static_cast<int64_t>(fPosition)) != 0) return false;
    fSize = fPosition;
    return true;
}

uint64_t FileIO::GetSize() {
    if (!fOpen) return 0;
    if (IsUnbuffered()) {
        int64_t size = 0;
        // Without a buffer the platform is asked on each call, and a failed query keeps the last
        // known size.
        if (ovplatform::GetFileSize(fHandle, size) == 0 && size >= 0) fSize = static_cast<uint64_t>(size);
    }
    return fSize;
}

bool FileIO::IsOpen() const { return fOpen; }

uint64_t FileIO::GetPosition() const { return fOpen ? fPosition : 0; }

uint64_t FileIO::SetPosition(uint64_t position) {
    // Makes no system call, because each transfer passes its own offset to the platform.
    fPosition = position;
    return position;
}

uint32_t FileIO::FillBuffer() {
    if (!fOpen || IsUnbuffered()) return 0;
    // Moves on to the bytes that follow the current window. Changed bytes must have been flushed
    // before, as the buffer is overwritten; 0 means that nothing more was read.
    fWindowStart += fValid;
    const size_t got = ReadAt(fBuffer.data(), fBufferSize, fWindowStart);
    fValid = static_cast<uint32_t>(got);
    fCursor = 0;
    fDirty = false;
    return fValid;
}

uint32_t FileIO::FlushBuffer() {
    if (!fOpen || IsUnbuffered()) return 0;
    // Writes the held bytes from the start of the window, wherever the cursor stands. The window
    // then moves on by what was written and is empty, so a caller whose cursor was not at the end
    // must set the place again.
    const size_t written = fValid > 0 ? WriteAt(fBuffer.data(), fValid, fWindowStart) : 0;
    fWindowStart += written;
    fCursor = fValid = 0;
    fDirty = false;
    return static_cast<uint32_t>(written);
}

size_t FileIO::ReadAt(void* data, size_t length, uint64_t offset) {
    size_t done = 0;
    // An error shows up just as a smaller count, since the platform's result is not passed on.
    ovplatform::ReadFileAt(fHandle, static_cast<int64_t>(offset), data, length, done);
    return done;
}

size_t FileIO::WriteAt(const void* data, size_t length, uint64_t offset) {
    size_t done = 0;
    ovplatform::WriteFileAt(fHandle, static_cast<int64_t>(offset), data, length, done);
    return done;
}

size_t FileIO::ReadDirect(void* data, size_t length, bool wait) {
    if (!fOpen) return 0;
    if (fSynchronous || IsUnbuffered() || wait) return ReadAt(data, length, fPosition);
    Request request;
    request.kind = RequestRead;
    request.data = data;
    request.length = length;
    request.offset = fPosition;
    Post(request);
    // The request has only been queued, so the count is predicted from the known size: at 90 of
    // 100 bytes, a request for 20 answers 10. `data` must stay valid until the worker has run it.
    return fPosition >= fSize ? 0 : static_cast<size_t>(std::min<uint64_t>(length, fSize - fPosition));
}

size_t FileIO::WriteDirect(const void* data, size_t length, bool wait) {
    if (!fOpen) return 0;
    if (fSynchronous || IsUnbuffered() || wait) return WriteAt(data, length, fPosition);
    Request request;
    request.kind = RequestWrite;
    request.data = const_cast<void*>(data);
    request.length = length;
    request.offset = fPosition;
    Post(request);
    return length;
}

void FileIO::Post(const Request& request) {
    std::unique_lock<std::mutex> hold(fRequestLock);
    // There is one request slot. Waiting until it is neither filled nor being worked on keeps
    // requests in order and fRequest from being overwritten.
    fRequestChanged.wait(hold, [this] { return !fPending && !fBusy; });
    fRequest = request;
    fPending = true;
    fRequestChanged.notify_all();
}

void FileIO::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> hold(fRequestLock);
            fRequestChanged.wait(hold, [this] { return fPending; });
            request = fRequest;
            fPending = false;
            // Set under the same lock that clears fPending, so that Post cannot see the slot as
            // free while the request has yet to run.
            fBusy = true;
        }
        // The transfer runs without the lock; fBusy is what holds back the next request meanwhile.
        if (request.kind == RequestRead) ReadAt(request.data, request.length, request.offset);
        if (request.kind == RequestWrite) WriteAt(request.data, request.length, request.offset);
        {
            std::lock_guard<std::mutex> hold(fRequestLock);
            fBusy = false;
        }
        // Posters and the worker wait on the same condition with different tests, so all are
        // woken.
        fRequestChanged.notify_all();
        if (request.kind == RequestQuit) return;
    }
}

// Opens a companion file in place of the own one. `locate` turns a copy of the specification into
// the companion's; Open works on fFile, so that is exchanged first and put back when opening
// fails. After a success fFile keeps naming the companion.
template <typename Locate>
bool FileIO::OpenElsewhere(Locate locate, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    FileSpec own = fFile;
    FileSpec other = fFile;
    if (!locate(other) || !other.IsSet()) return false;
    fFile = other;
    if (Open(mode, kind, bufferSize, synchronous)) return true;
    fFile = own;
    return false;
}

bool FileIO::OpenResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    if (fOpen || !fFile.IsSet() || !fFile.Exists()) return false;
    // Tried in this order, and the first form that opens wins; each one that fails leaves fFile as
    // it was for the next.
    return OpenStreamResourceFork(mode, kind, bufferSize, synchronous) ||
           OpenAppleDoubleResourceFork(mode, kind, bufferSize, synchronous) ||
           OpenHSResourceFork(mode, kind, bufferSize, synchronous) ||
           OpenRsrcResourceFork(mode, kind, bufferSize, synchronous);
}

// Always false, so the search goes straight on to the companion files.
bool FileIO::OpenStreamResourceFork(int32_t, int32_t, uint32_t, bool) { return false; }

bool FileIO::OpenAppleDoubleResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    const FileSpec own = fFile;
    auto companion = [](FileSpec& spec) {
        uni16string name;
        // For "photo" this names "._photo" in the same folder.
        return spec.GetName(name) && spec.SetFileName(u"._" + name);
    };
    if (!OpenElsewhere(companion, mode, kind, bufferSize, synchronous)) return false;
    if (SeekToAppleDoubleResource()) return true;
    Close();
    // OpenElsewhere had succeeded and left the companion in fFile, so it must be put back by hand.
    fFile = own;
    return false;
}

// The companion is outside input: its entry table and the resource entry
// must lie inside the file before anything is read from them.
bool FileIO::SeekToAppleDoubleResource() {
    const uint64_t size = GetSize();
    // The entry count sits at byte 24 and takes two bytes, hence the minimum of 26.
    if (size < 26 || !Seek(24, SeekFromStart)) return false;
    uint8_t countBytes[2];
    if (Read(countBytes, 2) != 2) return false;
    // The AppleDouble format is big-endian whatever fFileByteOrder says, so the bytes are put
    // together here instead of through ReadInt16.
    const uint64_t entries = uint64_t(countBytes[0]) << 8 | countBytes[1];
    // Each entry takes 12 bytes: two entries need a file of at least 26 + 24 = 50.
    if (26 + entries * 12 > size) return false;
    for (uint64_t i = 0; i < entries; ++i) {
        uint8_t d[12];
        if (Read(d, 12) != 12) return false;
        auto field = [&d](int at) {
            return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
        };
        // The fields are id, offset and length; id 2 is the resource fork in the AppleDouble
        // format.
        if (field(0) != 2) continue;
        const uint64_t offset = field(4);
        const uint64_t length = field(8);
        // Testing the offset first keeps the subtraction from wrapping. With a size of 1000,
        // offset 900 and length 200 fail, because only 100 bytes remain.
        if (offset > size || length > size - offset) return false;
        return Seek(static_cast<int64_t>(offset), SeekFromStart);
    }
    return false;
}

// The file of the same name in a subfolder of the file's folder.
static std::function<bool(FileSpec&)> InSubfolder(const char16_t* folder) {
    // The returned function keeps just the pointer, so `folder` must outlive it, as the string
    // literals passed below do. With ".rsrc", "photo" becomes ".rsrc/photo" beside it.
    return [folder](FileSpec& spec) {
        uni16string name;
        return spec.GetName(name) && spec.SetToFolder() && spec.MoveDown(uni16string(folder), false) &&
               spec.SetFileName(name);
    };
}

bool FileIO::OpenHSResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    return OpenElsewhere(InSubfolder(u".HSResource"), mode, kind, bufferSize, synchronous);
}

bool FileIO::OpenRsrcResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous) {
    return OpenElsewhere(InSubfolder(u".rsrc"), mode, kind, bufferSize, synchronous);
}

}  // namespace KvelSys
