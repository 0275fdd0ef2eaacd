/*
 * Serves a string of bytes as a readable and writable file. Read and Write share one position,
 * which Seek sets without checking it, while OpenInputStream takes its own offset and leaves that
 * position alone. Writes change the stored bytes, so a test fetches the result through Bytes().
 */
#pragma once
// Helpers of the history tests: a PDF file's bytes held in memory behind
// the file interface that the raw-file scanners work on.
#include <algorithm>
#include <cstdint>
#include <string>

#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GPathName.h"

namespace gcwtest {

class MemoryFile : public GAPDFFile {
public:
    explicit MemoryFile(std::string bytes) : fBytes(std::move(bytes)), fPath("/memory/test.pdf") {}

    GInStream* OpenInputStream(int64_t offset) override {
        // Clamped to the file, so a negative offset streams everything and one past the end
        // streams nothing.
        const int64_t start = std::min<int64_t>(std::max<int64_t>(offset, 0), GetLength());
        return new GMemoryInStream(new GBuffer(fBytes.data() + start, static_cast<int32_t>(GetLength() - start)));
    }
    int64_t GetLength() override { return static_cast<int64_t>(fBytes.size()); }
    int64_t GetPosition() override { return fPosition; }
    bool Seek(int64_t offset) override {
        fPosition = offset;
        return true;
    }
    int32_t Read(GBuffer& out, int32_t maximum) override {
        out.Clear();
        // The end is reported as -1, not 0. With 10 bytes, position 8 and a maximum of 4, a read
        // gives 2 bytes and the next gives -1.
        if (maximum < 1 || fPosition < 0 || fPosition >= GetLength()) return -1;
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(GetLength() - fPosition, maximum));
        out.Assign(fBytes.data() + fPosition, n);
        fPosition += n;
        return n;
    }
    int32_t Write(const GBuffer& data) override {
        if (data.IsEmpty()) return -1;
        const size_t at = static_cast<size_t>(fPosition);
        const size_t n = static_cast<size_t>(data.Length());
        // Grows only when the data runs past the end: 3 bytes written at 8 of 10 make 11.
        if (fBytes.size() < at + n) fBytes.resize(at + n);
        fBytes.replace(at, n, reinterpret_cast<const char*>(data.Data()), n);
        fPosition += data.Length();
        return data.Length();
    }
    const GPathName& PathName() const override { return fPath; }

    const std::string& Bytes() const { return fBytes; }

private:
    std::string fBytes;
    int64_t fPosition = 0;
    GPathName fPath;
};

inline std::string Str(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Length()); }
inline GBuffer Buf(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

}  // namespace gcwtest
