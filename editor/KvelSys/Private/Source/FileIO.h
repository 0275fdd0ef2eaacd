#pragma once
// A file opened by its specification, on a file descriptor. Nothing is
// opened by the constructor; the destructor closes an open file (writes go
// straight to the descriptor, so nothing is left to flush).
#include <cstddef>
#include <cstdint>

#include "FileSpec.h"

namespace KvelSys {

class FileIO {
public:
    explicit FileIO(const FileSpec& spec);
    ~FileIO();
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

    // Opens the existing file (never creates one): mode 1 read, 0 write,
    // 2 both; write access empties the file at once. False, and closed,
    // when it does not exist or cannot be opened.
    bool Open(int32_t mode);
    bool IsOpen() const;
    // False when not open.
    bool Close();
    // Bytes read or written at the position, which advances; 0 when closed.
    size_t Read(void* buffer, size_t n);
    size_t Write(const void* buffer, size_t n);
    // 0 when closed.
    uint64_t GetPosition() const;
    // Origin 0 from the start, 1 from the position, 2 from the end.
    bool Seek(int64_t position, int32_t origin);
    // n bytes before the end, the start when n exceeds the size.
    bool SetPositionFromEnd(uint64_t n);
    // True when closed or at or beyond the end.
    bool IsAtEnd() const;
    uint64_t GetSize() const;
    // The end of the file at the position.
    bool Truncate();
    // The next line without its CR, LF or CR LF: 1 a line, 2 the end of the
    // file (the buffer holds what was left), 3 when `size` bytes held no
    // line end. The buffer is terminated in every case.
    int32_t ReadLine(char* buffer, size_t size, int32_t lineEndKind = 0);
    // The text and CR LF; true when all of it was written.
    bool WriteLine(const char* text, int32_t lineEndKind = 1);

    const FileSpec& Spec() const { return fSpec; }

private:
    FileSpec fSpec;
    int fHandle;
};

}  // namespace KvelSys
