#pragma once
// What the fuzz targets share: starting the engine once per process, taking
// a target's parameters from the leading bytes of its input, reading a
// stream to its end with a bound on what is read, and a private folder for
// the targets that need the input as a file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"

class GAObjectImp;
class GInStream;

namespace ovfuzz {

// Starts the object layer with the file layer's document factory, parser
// and keyword table; only the first call does work. Stopping is left to
// the end of the process: a fuzzing run never stops the engine.
void StartEngine();

// StartEngine, then the object model; only the first call does work.
void StartObjectModel();

// A page content with no page behind it.
class FuzzPageContent : public GOPageContent {
public:
    FuzzPageContent() : GOPageContent(nullptr) {}
    FuzzPageContent(const FuzzPageContent& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new FuzzPageContent(*this, strategy); }
};

// The content targets' input: the bytes (at most 1 MiB of them) parsed as
// one page content stream in `doc`, with a standard font under the name F1
// so that text objects are built and their glyphs walked. The parser's
// exception passes out.
class ParsedContent {
public:
    ParsedContent(const GADoc& doc, const uint8_t* data, size_t size);
    ParsedContent(const ParsedContent&) = delete;
    ParsedContent& operator=(const ParsedContent&) = delete;

    GOResourceManager& Manager() { return *fManager; }
    FuzzPageContent& Content() { return fContent; }

private:
    std::unique_ptr<GOResourceManager> fManager;
    FuzzPageContent fContent;
};

// The parameters at the front of an input, taken field by field; once the
// input is used up every further field reads as zero.
class Params {
public:
    Params(const uint8_t* data, size_t size) : fData(data), fSize(size), fPos(0) {}

    uint8_t U8() { return fPos < fSize ? fData[fPos++] : 0; }
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    bool Bool() { return (U8() & 1) != 0; }
    // The next `n` bytes (fewer when the input ends first).
    GBuffer Take(size_t n);
    // Everything not taken yet.
    GBuffer Rest() const;
    size_t Remaining() const { return fSize - fPos; }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPos;
};

// Reads the stream until it reports its end, asking for piece sizes that
// vary with `seed` so that decoders meet short and long reads alike; stops
// after `limit` bytes, so that a decoder that legitimately delivers much
// (a run of repeated bytes) costs bounded time. Returns the bytes read.
constexpr int64_t kDefaultDrainLimit = int64_t(32) << 20;
int64_t Drain(GInStream& stream, uint32_t seed, int64_t limit = kDefaultDrainLimit);

// Makes a decoder with `make` over the bytes the parameters left (the
// decoder takes the source over; null means the parameters name no
// decoder), reads it to its end, then as `exercise` asks: bit 0 rewinds and
// reads again, bit 1 reads part of the data, clones the decoder there and
// reads the clone to its end. The engine's exception ends the work.
void DecodeRest(const Params& params, uint8_t exercise, const std::function<GInStream*(GInStream* source)>& make);

// Runs `work`, taking the engine's exception as the expected end of
// refused input.
template <class Work>
void Guarded(Work&& work) {
    try {
        work();
    } catch (const GException&) {
    }
}

// Parses the bytes with the engine's object parser; null when they do not
// give an object (the parser's exception passes out). The caller owns the
// result's reference.
GAObjectImp* ParseObject(const GBuffer& bytes);

// Opens the file as a document through the normal open path (writable when
// `writable`), reads every object its cross-reference data give and every
// object reachable from its catalog and Info, each stream read decoded to
// its end, and, when `savePath` is not empty, saves it there in full; then
// closes it. The engine's exception ends the work at the step that raised
// it.
void OpenWalkSave(const std::string& path, bool writable, const std::string& savePath);

// A private folder (mode 0700) for the targets' files, made once per
// process and removed at its end.
const std::string& ScratchFolder();
// Writes the bytes to `name` in the scratch folder; its path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace ovfuzz
