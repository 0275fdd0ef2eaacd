#include "GJBIG2PageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "GException.h"

// Last: the library's header defines `inline` away when it is no macro,
// which it never is in C++; the definition must not reach other headers.
#include <jbig2.h>
#undef inline

// A piece of the data fed to the library at once: one segment, or the rest
// that the segment headers do not describe; `decoding` for the pieces whose
// bitmaps count against the decoding budget (see kJBIG2DecodedBytesFloor).
struct JBIG2Piece {
    size_t start;
    size_t length;
    bool decoding;
};

namespace {

const int32_t kJBIG2InvalidData = 2452;

// What the decoding may allocate: enough for pages far beyond any scanned
// sheet whatever the data, a little more for larger data (which may hold
// many symbols), and a hard ceiling. JBIG2 compresses blank areas to almost
// nothing, so the size of the data alone says little about the page.
const uint64_t kLimitFloor = uint64_t(128) << 20;
const uint64_t kLimitPerDataByte = 16;
const uint64_t kLimitCeiling = uint64_t(1) << 30;

// The messages the library may send while decoding: it sends one for each
// step of its loops over symbols, height classes and regions, down to
// debugging notes, and some of those loops go on past the end of the data
// (a symbol dictionary of empty height classes counts its heights up to the
// 32-bit limit, hundreds of millions of steps for a few hundred bytes).
// Real pages send few: under a hundred for each JBIG2 image of the test
// corpus. The budget is some ten thousand times that, and ends such a loop
// within about a second.
const uint64_t kJBIG2PageMessagesFloor = uint64_t(1) << 20;
const uint64_t kJBIG2PageMessagesPerDataByte = 64;

// What the segments decoded pixel by pixel (see DecodesPixelByPixel) may
// allocate, in bytes (eight pixels each, with the library's small records),
// counted over a whole decoding: a floor, and more for every byte of data.
// The library decodes every pixel of such a bitmap one after the other
// whatever its data (arithmetic-coded data yield pixels past their end), so
// a symbol tens of thousands of pixels wide and high costs seconds for a
// few dozen bytes. Each bitmap is counted when it is allocated, before any
// of its rows is decoded. Real data stay far below: scanned text codes each
// symbol in some bytes per hundred pixels, and a region the size of a page
// at 600 dpi fits in the floor alone. The page itself is not counted:
// composing onto it decodes nothing.
const uint64_t kJBIG2DecodedBytesFloor = uint64_t(4) << 20;
const uint64_t kJBIG2DecodedBytesPerDataByte = 2048;

// Each block starts with its size, so that the release (which the library
// makes without one) can take it off the count, and with its links in the
// list of live blocks, so that the blocks of a decoding cut short can all be
// released. The header keeps the alignment that malloc gives.
struct JBIG2PageBlockHeader {
    size_t size;
    JBIG2PageBlockHeader* previous;
    JBIG2PageBlockHeader* next;
};
const size_t kHeader = (sizeof(JBIG2PageBlockHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                       alignof(std::max_align_t);

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Get32(const uint8_t* p) { return Get16(p) << 16 | Get16(p + 2); }

// Symbols or symbol instances that a segment may announce per byte of its
// coded data. Each takes at least one bit of Huffman-coded data; arithmetic
// coding can take less, though never nearly this little in practice.
const uint64_t kItemsPerHuffmanByte = 8;
const uint64_t kItemsPerArithmeticByte = 1024;

// The pattern pixels a halftone region may place whatever its grid; beyond
// them, a grid vector shorter than a quarter of the patterns' side (its
// square below a sixteenth of their area) piles the patterns up.
const uint64_t kFreeHalftonePixels = uint64_t(1) << 24;
const uint64_t kHalftonePileUp = 16;

using CountOf = std::unordered_map<uint32_t, uint32_t>;

// Whether the library decodes the bitmaps of a segment pixel by pixel:
// arithmetic-coded symbols, patterns, generic and halftone regions, and
// refinement wherever it is used. MMR-coded and Huffman-coded bitmaps are
// decoded a run at a time, and text regions without refinement only place
// symbols (as many as Overcounted lets through). A segment too short to say
// counts as decoding.
bool DecodesPixelByPixel(uint8_t type, const uint8_t* data, uint64_t length) {
    switch (type) {
        case 0:  // symbol dictionary: Huffman coding, unless refined or aggregated
            return length < 2 || (Get16(data) & 3) != 1;
        case 4: case 6: case 7:  // text region: refinement
            return length < 19 || (Get16(data + 17) & 2) != 0;
        case 16:  // pattern dictionary
            return length < 1 || (data[0] & 1) == 0;
        case 20: case 22: case 23:  // halftone region
        case 36: case 38: case 39:  // generic region
            return length < 18 || (data[17] & 1) == 0;
        case 40: case 42: case 43:  // refinement region
            return true;
        default:
            return false;
    }
}

struct SegmentHeader {
    uint32_t number;
    uint8_t type;
    std::vector<uint32_t> referred;
};

// Where the counts of a symbol dictionary (type 0) lie: after its flags and
// adaptive template pixels, the exported symbols, then the new ones, then
// the coded data. Also whether these are Huffman-coded. False when the data
// end before the counts.
bool SymbolDictionaryCounts(const uint8_t* data, uint64_t length, uint64_t& counts, bool& huffman) {
    if (length < 2) return false;
    const uint32_t flags = Get16(data);
    huffman = flags & 1;
    const bool refinement = flags & 2, refinementTemplate1 = (flags >> 12) & 1;
    const uint32_t genericTemplate = (flags >> 10) & 3;
    counts = 2 + (huffman ? 0 : (genericTemplate == 0 ? 8 : 2)) + (refinement && !refinementTemplate1 ? 4 : 0);
    return length >= counts + 8;
}

// The symbols a symbol dictionary exports; 0 for a dictionary too short to
// say.
uint32_t ExportedSymbols(const uint8_t* data, uint64_t length) {
    uint64_t counts = 0;
    bool huffman = false;
    return SymbolDictionaryCounts(data, length, counts, huffman) ? Get32(data + counts) : 0;
}

// Whether a symbol dictionary or text region (the segment types 0, 4, 6 and
// 7) announces more symbols or instances than its coded data can hold, or a
// symbol dictionary exports more symbols than it has: its new ones and those
// exported by the segments it refers to (judged only when all of these are
// known). The library goes on decoding such counts past the end of the data
// and makes room for every exported symbol, which with counts of millions
// or billions takes seconds to minutes.
bool Overcounted(const SegmentHeader& header, const uint8_t* data, uint64_t length, const CountOf& exportedSymbols) {
    bool huffman = false;
    uint64_t at = 0;
    uint32_t count = 0;
    if (header.type == 0) {
        if (!SymbolDictionaryCounts(data, length, at, huffman)) return false;
        const uint32_t exported = Get32(data + at);
        count = Get32(data + at + 4);  // the new symbols
        at += 8;
        uint64_t available = count;
        bool known = true;
        for (uint32_t r : header.referred) {
            const auto found = exportedSymbols.find(r);
            if (found == exportedSymbols.end()) known = false;
            else available += found->second;
        }
        if (known && exported > available) return true;
    } else if (header.type == 4 || header.type == 6 || header.type == 7) {
        if (length < 19) return false;
        const uint32_t flags = Get16(data + 17);  // after the region information
        huffman = flags & 1;
        const bool refinement = flags & 2, refinementTemplate1 = (flags >> 15) & 1;
        at = 19 + (huffman ? 2 : 0) + (refinement && !refinementTemplate1 ? 4 : 0);
        if (length < at + 4) return false;
        count = Get32(data + at);
        at += 4;
    } else {
        return false;
    }
    return count > (length - at) * (huffman ? kItemsPerHuffmanByte : kItemsPerArithmeticByte);
}

// Whether a halftone region (types 20, 22 and 23) piles its patterns up: a
// grid of many cells with a vector much shorter than the patterns places
// them over one another, each at the full cost of the pattern, for which
// the library takes hours. The pattern size comes from the referred pattern
// dictionary; without a known one there is nothing to judge.
bool PilesUp(const SegmentHeader& header, const uint8_t* data, uint64_t length, const CountOf& patternAreas) {
    if (header.type != 20 && header.type != 22 && header.type != 23) return false;
    if (length < 17 + 1 + 20) return false;
    uint64_t area = 0;
    for (uint32_t r : header.referred) {
        const auto found = patternAreas.find(r);
        if (found != patternAreas.end() && found->second > area) area = found->second;
    }
    const uint64_t cells = uint64_t(Get32(data + 18)) * Get32(data + 22);
    if (area == 0 || cells <= kFreeHalftonePixels / area) return false;
    const int64_t rx = static_cast<int16_t>(Get16(data + 34)), ry = static_cast<int16_t>(Get16(data + 36));
    // In 1/256 pixel: the vector's squared length against the pattern area.
    return kHalftonePileUp * static_cast<uint64_t>(rx * rx + ry * ry) < (area << 16);
}

// The length of an immediate generic region whose header leaves it open:
// up to its end marker (FF AC, or 00 00 for MMR data, searched after the
// region's flags) and the row count after it, as the library finds it; 0
// when the data end first.
uint64_t OpenGenericRegionLength(const uint8_t* data, uint64_t available) {
    if (available < 18) return 0;
    const uint8_t first = (data[17] & 1) ? 0x00 : 0xFF, second = (data[17] & 1) ? 0x00 : 0xAC;
    for (uint64_t p = 18; p + 2 <= available; ++p) {
        if (data[p] == first && data[p + 1] == second) return p + 6 <= available ? p + 6 : 0;
    }
    return 0;
}

// The bytes inverted, eight at a time.
void JBIG2InvertedCopy(uint8_t* out, const uint8_t* in, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, in + i, 8);
        word = ~word;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < n; ++i) out[i] = static_cast<uint8_t>(~in[i]);
}

// A context of the library, released with its own function.
struct ContextDeleter {
    void operator()(Jbig2Ctx* context) const { jbig2_ctx_free(context); }
};
using ContextPtr = std::unique_ptr<Jbig2Ctx, ContextDeleter>;

// Feeds the data to the library and, when `page` is given, completes the
// page and takes it out. False when the work budget ran out on the way: the
// message hook then jumped back here, out of the library, whose context is
// left half-way and must never be used again. Nothing with a destructor
// lives in this frame.
//
// The data go in piece by piece, each a whole segment, so that the library
// decodes each segment while `decoding` tells the allocator what it works
// on. A segment is decoded once all of its data have arrived: fed whole,
// it is decoded within its own call, and the page comes out as from the
// data fed at once.
bool JBIG2PageFeed(Jbig2Ctx* context, const uint8_t* data, const JBIG2Piece* pieces, size_t count,
                   Jbig2Image** page, std::jmp_buf** hook, bool* decoding) {
    std::jmp_buf jump;
    *hook = &jump;
    if (setjmp(jump) != 0) {
        *hook = nullptr;
        *decoding = false;
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        *decoding = pieces[i].decoding;
        if (pieces[i].length > 0) jbig2_data_in(context, data + pieces[i].start, pieces[i].length);
    }
    if (page) {
        // Embedded data may end without an end-of-page segment: the page is
        // complete where the data end, and a region left open by its header
        // is decoded from what came.
        *decoding = true;
        jbig2_complete_page(context);
        *decoding = false;
        *page = jbig2_page_out(context);
    }
    *decoding = false;
    *hook = nullptr;
    return true;
}

}  // namespace

// A counting allocator with a cap, handed to the library. It never throws:
// a refused request returns null, which the library reports as a failed
// decoding, and is remembered so that the caller raises once the library
// has returned.
//
// It also keeps the work budget: the library reports every problem to
// Message, down to debugging notes, and nothing is printed. Data errors
// leave the page as far as it was composed; a refused allocation is raised
// by the caller from what the allocator remembers. Past the budget, Message
// leaves the library through `jump` (see JBIG2PageFeed), and ReleaseAll
// takes back every block the library held.
struct GJBIG2PageDecoder::Allocator {
    Jbig2Allocator callbacks;  // first, so that the library's pointer is ours
    uint64_t used = 0;
    uint64_t limit = 0;
    bool refused = false;
    uint64_t messages = 0;
    uint64_t messageLimit = 0;
    // Whether the library works on a region or dictionary, and what it
    // allocated for them so far (see kJBIG2DecodedBytesFloor).
    bool decoding = false;
    uint64_t decoded = 0;
    uint64_t decodedLimit = 0;
    std::jmp_buf* jump = nullptr;  // set while the library decodes
    JBIG2PageBlockHeader live;     // the list's head: live.next is the first block

    Allocator() {
        callbacks.alloc = &Allocator::Alloc;
        callbacks.free = &Allocator::Free;
        callbacks.realloc = &Allocator::Realloc;
        live.size = 0;
        live.previous = live.next = &live;
    }
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    static void Message(void* data, const char*, Jbig2Severity, uint32_t) {
        Allocator* self = static_cast<Allocator*>(data);
        if (++self->messages > self->messageLimit && self->jump) std::longjmp(*self->jump, 1);
    }

    void Link(JBIG2PageBlockHeader* block) {
        block->previous = &live;
        block->next = live.next;
        live.next->previous = block;
        live.next = block;
    }
    static void Unlink(JBIG2PageBlockHeader* block) {
        block->previous->next = block->next;
        block->next->previous = block->previous;
    }

    // Frees every block still allocated: after a decoding cut short, the
    // library's contexts are gone with them.
    void ReleaseAll() {
        while (live.next != &live) {
            JBIG2PageBlockHeader* block = live.next;
            Unlink(block);
            std::free(block);
        }
        used = 0;
    }

    static Allocator* Of(Jbig2Allocator* a) { return reinterpret_cast<Allocator*>(a); }

    // Whether `more` bytes fit below the limit (which is far below the
    // largest size_t, so that the header can always be added).
    bool Admit(uint64_t more) {
        if (more > limit || used > limit - more) {
            refused = true;
            return false;
        }
        if (decoding) {
            if (more > decodedLimit || decoded > decodedLimit - more) {
                refused = true;
                return false;
            }
            decoded += more;
        }
        return true;
    }

    static void* Alloc(Jbig2Allocator* a, size_t size) {
        Allocator* self = Of(a);
        if (!self->Admit(size)) return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (!block) return nullptr;
        auto* header = reinterpret_cast<JBIG2PageBlockHeader*>(block);
        header->size = size;
        self->Link(header);
        self->used += size;
        return block + kHeader;
    }

    static void Free(Jbig2Allocator* a, void* p) {
        if (!p) return;
        auto* header = reinterpret_cast<JBIG2PageBlockHeader*>(static_cast<unsigned char*>(p) - kHeader);
        Unlink(header);
        Of(a)->used -= header->size;
        std::free(header);
    }

    static void* Realloc(Jbig2Allocator* a, void* p, size_t size) {
        if (!p) return Alloc(a, size);
        Allocator* self = Of(a);
        auto* header = reinterpret_cast<JBIG2PageBlockHeader*>(static_cast<unsigned char*>(p) - kHeader);
        const size_t old = header->size;
        if (size > old && !self->Admit(size - old)) return nullptr;
        Unlink(header);
        auto* moved = static_cast<JBIG2PageBlockHeader*>(std::realloc(header, size + kHeader));
        if (!moved) {
            self->Link(header);  // the old block stays as it was
            return nullptr;
        }
        moved->size = size;
        self->Link(moved);
        self->used = self->used - old + size;
        return reinterpret_cast<unsigned char*>(moved) + kHeader;
    }
};

// Removes from embedded JBIG2 data the segments that announce far more work
// than their data can describe (see Overcounted and PilesUp), so that the
// page is composed without them, as without any other unusable segment. What
// the kept segments tell of the dictionaries is added to dictionaries. The
// walk stops where the segment headers cannot be followed; the rest is left
// as it is.
void GJBIG2PageDecoder::DropImplausibleSegments(std::vector<uint8_t>& data, Dictionaries& dictionaries,
                                                std::vector<JBIG2Piece>& pieces) {
    pieces.clear();
    const uint8_t* b = data.data();
    const uint64_t size = data.size();
    std::vector<uint8_t> kept;
    bool dropped = false;
    uint64_t pos = 0;
    SegmentHeader header;
    while (pos < size) {
        uint64_t at = pos;
        if (size - at < 6) break;
        header.number = Get32(b + at);
        const uint8_t flags = b[at + 4];
        header.type = flags & 63;
        at += 5;
        uint64_t referred = b[at] >> 5;
        if (referred == 7) {
            if (size - at < 4) break;
            referred = Get32(b + at) & 0x1FFFFFFF;
            at += 4 + (referred + 8) / 8;  // the count, then one retain bit per segment and one for this one
        } else {
            at += 1;
        }
        const uint64_t numberSize = header.number <= 256 ? 1 : (header.number <= 65536 ? 2 : 4);
        if (at > size || referred * numberSize > size - at) break;
        header.referred.clear();
        for (uint64_t i = 0; i < referred; ++i) {
            const uint8_t* n = b + at + i * numberSize;
            header.referred.push_back(numberSize == 1 ? n[0] : (numberSize == 2 ? Get16(n) : Get32(n)));
        }
        at += referred * numberSize + ((flags & 0x40) ? 4 : 1);
        if (at > size || size - at < 4) break;
        uint64_t length = Get32(b + at);
        at += 4;
        if (length == 0xFFFFFFFF) {
            if (header.type != 38) break;
            length = OpenGenericRegionLength(b + at, size - at);
            if (length == 0) break;
        }
        if (length > size - at) break;
        if (Overcounted(header, b + at, length, dictionaries.exportedSymbols) ||
            PilesUp(header, b + at, length, dictionaries.patternAreas)) {
            dropped = true;
        } else {
            if (header.type == 16 && length >= 3) {
                dictionaries.patternAreas[header.number] = uint32_t(b[at + 1]) * b[at + 2];
            }
            dictionaries.exportedSymbols[header.number] = header.type == 0 ? ExportedSymbols(b + at, length) : 0;
            pieces.push_back(
                {kept.size(), static_cast<size_t>(at + length - pos), DecodesPixelByPixel(header.type, b + at, length)});
            kept.insert(kept.end(), b + pos, b + at + length);
        }
        pos = at + length;
    }
    // What the headers do not describe may be anything.
    if (pos < size) pieces.push_back({kept.size(), static_cast<size_t>(size - pos), true});
    if (!dropped) return;
    kept.insert(kept.end(), b + pos, b + size);
    data.swap(kept);
}

GJBIG2PageDecoder::GJBIG2PageDecoder(std::unique_ptr<JBIG2StreamInput> input,
                                     std::unique_ptr<JBIG2StreamInput> globals)
    : fInput(std::move(input)),
      fAllocator(new Allocator),
      fGlobalsBytes(0),
      fGlobals(nullptr),
      fContext(nullptr),
      fPage(nullptr),
      fRowBytes(0),
      fRow(0),
      fColumn(0),
      fLastByteMask(0xFF) {
    std::unique_ptr<JBIG2StreamInput> globalsInput(std::move(globals));
    if (!globalsInput) return;
    // The globals are needed only here: their segments stay in the library's
    // context for every decoding of the page.
    globalsInput->Reset();
    std::vector<uint8_t> data = ReadAll(*globalsInput);
    std::vector<JBIG2Piece> pieces;
    DropImplausibleSegments(data, fGlobalDictionaries, pieces);
    globalsInput.reset();
    fGlobalsBytes = data.size();
    SetLimit(0);
    ContextPtr context(jbig2_ctx_new(&fAllocator->callbacks, JBIG2_OPTIONS_EMBEDDED, nullptr, &Allocator::Message,
                                     fAllocator.get()));
    if (context && !JBIG2PageFeed(context.get(), data.data(), pieces.data(), pieces.size(), nullptr,
                                  &fAllocator->jump, &fAllocator->decoding)) {
        context.release();
        fAllocator->ReleaseAll();
        throw GSimpleException(kJBIG2InvalidData);
    }
    if (fAllocator->refused) throw GSimpleException(kJBIG2InvalidData);
    // Without a context (the library could not make one) the page is decoded
    // without the globals, as with unusable globals.
    if (context) fGlobals = jbig2_make_global_ctx(context.release());
}

GJBIG2PageDecoder::~GJBIG2PageDecoder() {
    DropPage();
    if (fGlobals) jbig2_global_ctx_free(fGlobals);
}

void GJBIG2PageDecoder::SetLimit(uint64_t dataBytes) {
    const uint64_t bytes = fGlobalsBytes + dataBytes;
    const uint64_t room = kLimitCeiling - kLimitFloor;
    fAllocator->limit = kLimitFloor + (bytes > room / kLimitPerDataByte ? room : bytes * kLimitPerDataByte);
    fAllocator->refused = false;
    fAllocator->messages = 0;
    fAllocator->messageLimit = kJBIG2PageMessagesFloor + bytes * kJBIG2PageMessagesPerDataByte;
    fAllocator->decoded = 0;
    fAllocator->decodedLimit = kJBIG2DecodedBytesFloor + bytes * kJBIG2DecodedBytesPerDataByte;
}

std::vector<uint8_t> GJBIG2PageDecoder::ReadAll(JBIG2StreamInput& input) {
    std::vector<uint8_t> data;
    for (int32_t b = input.GetByte(); b >= 0; b = input.GetByte()) data.push_back(static_cast<uint8_t>(b));
    return data;
}

void GJBIG2PageDecoder::DropPage() {
    if (fPage) jbig2_release_page(fContext, fPage);
    fPage = nullptr;
    if (fContext) jbig2_ctx_free(fContext);
    fContext = nullptr;
    fRowBytes = fRow = fColumn = 0;
    fLastByteMask = 0xFF;
}

void GJBIG2PageDecoder::Reset() {
    if (fExhausted) {
        DropPage();
        throw GSimpleException(kJBIG2InvalidData);
    }
    // All of the data is read before the library sees any of it, so that an
    // exception of the source never passes through the library.
    std::vector<uint8_t> data;
    try {
        fInput->Reset();
        data = ReadAll(*fInput);
    } catch (...) {
        DropPage();
        fLast = kLastNone;
        throw;
    }
    // The same data decode to the same page: a rewind delivers it again
    // without the work (which may be up to the whole budget).
    if (fLast != kLastNone && data == fLastData) {
        if (fLast == kLastRefused) throw GSimpleException(kJBIG2InvalidData);
        fRow = fColumn = 0;
        return;
    }
    DropPage();
    fLast = kLastNone;
    fLastData = data;
    Dictionaries dictionaries = fGlobalDictionaries;
    std::vector<JBIG2Piece> pieces;
    DropImplausibleSegments(data, dictionaries, pieces);
    SetLimit(data.size());
    ContextPtr context(jbig2_ctx_new(&fAllocator->callbacks, JBIG2_OPTIONS_EMBEDDED, fGlobals, &Allocator::Message,
                                     fAllocator.get()));
    Jbig2Image* page = nullptr;
    if (context && !JBIG2PageFeed(context.get(), data.data(), pieces.data(), pieces.size(), &page,
                                  &fAllocator->jump, &fAllocator->decoding)) {
        // The globals' blocks went with the rest: the same data would only
        // run out of budget again.
        context.release();
        fAllocator->ReleaseAll();
        fGlobals = nullptr;
        fExhausted = true;
        throw GSimpleException(kJBIG2InvalidData);
    }
    if (fAllocator->refused) {
        if (page) jbig2_release_page(context.get(), page);
        fLast = kLastRefused;
        throw GSimpleException(kJBIG2InvalidData);
    }
    fContext = context.release();
    fLast = kLastDecoded;
    if (!page) return;
    fPage = page;
    const uint32_t rowBytes = page->width / 8 + (page->width % 8 ? 1 : 0);
    // A bitmap that is not laid out as its size says is not delivered.
    if (page->width == 0 || page->height == 0 || !page->data || page->stride < rowBytes) return;
    fRowBytes = rowBytes;
    if (page->width % 8) fLastByteMask = static_cast<uint8_t>(0xFF << (8 - page->width % 8));
}

int32_t GJBIG2PageDecoder::GetBytes(uint8_t* out, int32_t max) {
    // Whole runs at a time: a page of a hundred megabytes is no rare output
    // of a few bytes of data. Rows without padding and without a partial
    // last byte make one run across rows.
    int32_t n = 0;
    const bool contiguous = fRowBytes != 0 && fPage->stride == fRowBytes && fLastByteMask == 0xFF;
    while (n < max && fRowBytes != 0 && fRow < fPage->height) {
        const uint8_t* at = fPage->data + static_cast<size_t>(fRow) * fPage->stride + fColumn;
        const uint64_t left = contiguous ? (uint64_t(fPage->height) - fRow) * fRowBytes - fColumn : fRowBytes - fColumn;
        const uint64_t count = std::min<uint64_t>(left, static_cast<uint64_t>(max - n));
        JBIG2InvertedCopy(out + n, at, static_cast<size_t>(count));
        n += static_cast<int32_t>(count);
        const uint64_t column = fColumn + count;
        fRow += static_cast<uint32_t>(column / fRowBytes);
        fColumn = static_cast<uint32_t>(column % fRowBytes);
        if (!contiguous && fColumn == 0) out[n - 1] = static_cast<uint8_t>(~(~out[n - 1] & fLastByteMask));
    }
    return n;
}
