#pragma once
// A PDF file held in memory for the tests of the file searches and the
// cross-reference model, counting what it is asked to read; and an input
// stream that hands out its bytes in small pieces.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "ObjectLayerTestSupport.h"

namespace pdffiletest {

using objtest::Bytes;
using objtest::Str;

// An input stream over a copy of `text` that delivers at most `piece` bytes
// per read.
class PieceInStream : public GInStream {
public:
    PieceInStream(std::string text, int32_t piece) : fText(std::move(text)), fPiece(piece), fPosition(0) {}
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        const int64_t left = static_cast<int64_t>(fText.size()) - fPosition;
        const int32_t n = static_cast<int32_t>(std::min<int64_t>({left, max, fPiece}));
        if (n <= 0) return -1;
        out.Assign(fText.data() + fPosition, n);
        fPosition += n;
        return n;
    }
    void Rewind() override { fPosition = 0; }

private:
    std::string fText;
    int32_t fPiece;
    int64_t fPosition;
};

class MemoryPDFFile : public GAPDFFile {
public:
    explicit MemoryPDFFile(std::string bytes, int32_t piece = 0x7FFFFFFF)
        : fBytes(std::move(bytes)), fPiece(piece), fPath("/memory/test.pdf") {}

    GInStream* OpenInputStream(int64_t offset) override {
        const int64_t size = static_cast<int64_t>(fBytes.size());
        const int64_t start = std::min(std::max<int64_t>(offset, 0), size);
        opened.push_back(offset);
        return new GMemoryInStream(new GBuffer(fBytes.data() + start, static_cast<int32_t>(size - start)));
    }
    int64_t GetLength() override { return static_cast<int64_t>(fBytes.size()); }
    int64_t GetPosition() override { return fPosition; }
    bool Seek(int64_t offset) override {
        fPosition = offset;
        return true;
    }
    int32_t Read(GBuffer& out, int32_t maximum) override {
        out.Clear();
        if (maximum < 1) return -1;
        ++reads;
        const int64_t size = static_cast<int64_t>(fBytes.size());
        if (fPosition < 0 || fPosition >= size) return -1;
        const int32_t n = static_cast<int32_t>(std::min<int64_t>({size - fPosition, maximum, fPiece}));
        out.Assign(fBytes.data() + fPosition, n);
        fPosition += n;
        bytesRead += n;
        return n;
    }
    int32_t Write(const GBuffer& data) override {
        if (data.IsEmpty()) return -1;
        const size_t at = static_cast<size_t>(fPosition);
        if (fBytes.size() < at + static_cast<size_t>(data.Length())) fBytes.resize(at + static_cast<size_t>(data.Length()));
        fBytes.replace(at, static_cast<size_t>(data.Length()), reinterpret_cast<const char*>(data.Data()),
                       static_cast<size_t>(data.Length()));
        fPosition += data.Length();
        return data.Length();
    }
    const GPathName& PathName() const override { return fPath; }

    std::string& Contents() { return fBytes; }

    int32_t reads = 0;
    int64_t bytesRead = 0;
    std::vector<int64_t> opened;

private:
    std::string fBytes;
    int32_t fPiece;
    int64_t fPosition = 0;
    GPathName fPath;
};

// The whole of a stream (owned by the caller, deleted here) as a string.
inline std::string Drain(GInStream* in) {
    std::string all;
    GBuffer piece;
    while (in->Read(piece, 4096) > 0) all += Str(piece);
    delete in;
    return all;
}

}  // namespace pdffiletest
