/*
 * Common groundwork for the fuzz targets: bringing the engine up, carving parameters out of the
 * input, pulling bytes through decoders and walking whole documents. Engine exceptions are mostly
 * caught in small steps, so a refusal ends one step and the next still runs, while a failed start
 * or scratch-file error aborts the process. The object model start runs the engine start first.
 * The scratch path is process-wide state, set on first use and read again by the exit handler.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GAObject.h"
#include "GAObjectParser.h"
#include "GAStream.h"
#include "GAVisitor.h"
#include "GAXRef.h"
#include "GPathName.h"
#include "GAObjectLayer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GTable.h"

namespace ovfuzz {

namespace {

std::string gFuzzSupportScratch;

int FuzzSupportRemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void FuzzSupportRemoveScratch() {
    if (!gFuzzSupportScratch.empty()) {
        // FTW_DEPTH hands over a folder's contents before the folder, which std::remove could not
        // delete while it still held files. FTW_PHYS keeps symbolic links from being followed, so
        // what they point to stays.
        nftw(gFuzzSupportScratch.c_str(), FuzzSupportRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

// A fuzzing run cannot go on without what failed to start.
void FuzzSupportMustHaveStarted(bool started, const char* what) {
    if (started) return;
    std::fprintf(stderr, "%s did not start\n", what);
    std::abort();
}

}  // namespace

void StartEngine() {
    // The static's initializer runs once and its result is kept, but the check below runs on every
    // call.
    static const bool started = [] {
        RegisterFileLayer();
        return InitializeObjectLayer();
    }();
    FuzzSupportMustHaveStarted(started, "the engine");
}

void StartObjectModel() {
    static const bool started = [] {
        StartEngine();
        return GOInitialize();
    }();
    FuzzSupportMustHaveStarted(started, "the object model");
}

ParsedContent::ParsedContent(const GADoc& doc, const uint8_t* data, size_t size) {
    GADict font(doc, 1);
    font.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
    font.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
    font.Put(GName("BaseFont"), GAName(doc, GBuffer("Helvetica"), kGADirect));
    GOObjectFactory::GetInstance()->CreateFontResource(font);
    GADict fonts(doc, kGADirect);
    fonts.Put(GName("F1"), font);
    GADict resources(doc, kGADirect);
    resources.Put(GName("Font"), fonts);
    const GTable<GAFilter> none;
    GTable<GAStream> streams;
    // The size is capped before the narrowing cast, so it always fits an int32_t: 3 MiB of input
    // becomes 1048576 bytes.
    streams.Append(GAStream(doc, GADict(doc, kGADirect),
                            GBuffer(data, static_cast<int32_t>(size > 1u << 20 ? 1u << 20 : size)), none, 0));
    fManager.reset(new GOResourceManager(resources));
    GOContentParser parser;
    parser.Parse(streams, fManager.get(), fContent);
}

uint16_t Params::U16() {
    // The low byte is read in its own statement because the operands of | have no fixed order.
    // Bytes 34 12 (hex) give 0x1234; a lone 34 gives 0x0034.
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t Params::U32() {
    const uint32_t low = U16();
    // The upper half is widened before the shift; as a promoted int, 0xFFFF shifted by 16 would
    // not fit.
    return low | (static_cast<uint32_t>(U16()) << 16);
}

GBuffer Params::Take(size_t n) {
    // Compares with what is left instead of adding to fPos, which could wrap. With size 10,
    // position 7 and n 5, three bytes are taken; fPos thus never passes fSize.
    if (n > fSize - fPos) n = fSize - fPos;
    GBuffer out(fData + fPos, static_cast<int32_t>(n));
    fPos += n;
    return out;
}

GBuffer Params::Rest() const { return GBuffer(fData + fPos, static_cast<int32_t>(fSize - fPos)); }

int64_t Drain(GInStream& stream, uint32_t seed, int64_t limit) {
    // Piece sizes from 1 byte to 64 KiB: a decoder must give the same bytes
    // however its reader slices them, and the odd sizes reach the paths that
    // keep a partial row or group for the next read.
    static const int32_t kPieces[] = {1, 3, 7, 64, 511, 4096, 65536, 100000};
    GBuffer piece;
    int64_t total = 0;
    // Unsigned wrap-around is intended here, and the same seed always repeats the same piece
    // sizes. Seed 0 starts at state 1; the first step gives 1103527590, whose upper half 16838
    // modulo 8 is 6, so the first request is for 65536 bytes.
    uint32_t state = seed * 2654435761u + 1;
    while (total < limit) {
        state = state * 1103515245u + 12345u;
        const int32_t max = kPieces[(state >> 16) % (sizeof kPieces / sizeof kPieces[0])];
        piece.Clear();
        const int32_t n = stream.Read(piece, max);
        // Only a negative result means the end; after a zero the loop reads again. The limit is
        // tested between reads, so the total can go past it by part of a piece.
        if (n < 0) break;
        total += piece.Length();
    }
    return total;
}

void DecodeRest(const Params& params, uint8_t exercise, const std::function<GInStream*(GInStream* source)>& make) {
    const GBuffer data = params.Rest();
    Guarded([&] {
        std::unique_ptr<GInStream> decoder(make(new GMemoryInStream(new GBuffer(data))));
        if (!decoder) return;
        if (exercise & 2) {
            // Stops partway so that the clone is taken from a decoder with state behind it. The
            // added 1 keeps the limit above zero for empty data; 5 input bytes give a limit of 3
            // decoded bytes.
            Drain(*decoder, exercise, data.Length() / 2 + 1);
            std::unique_ptr<GInStream> clone(decoder->Clone());
            if (clone) Drain(*clone, exercise + 1u);
        }
        // After a partial read this continues from where the decoder stood, not from the start.
        Drain(*decoder, exercise);
        if (exercise & 1) {
            decoder->Rewind();
            Drain(*decoder, exercise + 2u);
        }
    });
}

GAObjectImp* ParseObject(const GBuffer& bytes) {
    GMemoryInStream input(bytes);
    return GAObjectParser::GetInstance()->Parse(input);
}

namespace {

// Every object of a walk once; streams are read decoded, their stored
// bytes too.
class FuzzSupportWalkVisitor : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override {
        Guarded([&] {
            GADict dict;
            stream.GetDict(dict);
        });
        // Stored bytes first, then decoded, each under its own guard, so a refusal in one leaves
        // the other to run. The growing counter gives each read a different seed.
        for (const bool decode : {false, true}) {
            Guarded([&] {
                std::unique_ptr<GInStream> data(stream.GetInStream(decode));
                if (data) Drain(*data, ++fStreams);
            });
        }
    }

private:
    uint32_t fStreams = 0;
};

// A bound on the object numbers read one by one: a small file may declare
// millions of them, and the walk from the catalog reaches what is used.
constexpr int32_t kFuzzSupportMaxNumbers = 20000;

}  // namespace

void OpenWalkSave(const std::string& path, bool writable, const std::string& savePath) {
    GADoc doc;
    try {
        doc = GADoc(GPathName(path.c_str()), GBuffer(), writable ? 1 : 0);
    } catch (const GException&) {
        return;
    }
    FuzzSupportWalkVisitor visitor;
    Guarded([&] {
        int32_t highest = static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory().GetXRef()->GetMaxObjectNumber();
        if (highest > kFuzzSupportMaxNumbers) highest = kFuzzSupportMaxNumbers;
        for (int32_t n = 1; n <= highest; ++n) {
            // A guard per number lets the loop go on past a damaged object; the outer one covers
            // the cross-reference lookup.
            Guarded([&] {
                GAObject object;
                doc.GetObject(object, n);
                if (object.GetType() == kGAStream) visitor.VisitStream(GAStream(object));
            });
        }
    });
    Guarded([&] {
        GADeepProcessingStrategy deep;
        doc.Accept(visitor, deep);
    });
    if (!savePath.empty()) {
        Guarded([&] { doc.Save(GADocSaveParams(0, GPathName(savePath.c_str()), 0, 0)); });
        // Runs even when the save was refused, so no partial file is left for the next input.
        std::remove(savePath.c_str());
    }
    Guarded([&] { doc.Close(); });
}

const std::string& ScratchFolder() {
    if (gFuzzSupportScratch.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ov-fuzz-XXXXXX";
        // mkdtemp replaces the X characters in place, hence the writable string.
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        gFuzzSupportScratch = pattern;
        // Registered once, since later calls find the path set. The global string was constructed
        // earlier, so this handler runs before its destructor.
        std::atexit(FuzzSupportRemoveScratch);
    }
    return gFuzzSupportScratch;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    size_t done = 0;
    // write may accept fewer bytes than asked, so the rest is offered again. Empty input skips the
    // loop and leaves an empty file, O_TRUNC having dropped any earlier content under that name.
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

}  // namespace ovfuzz
