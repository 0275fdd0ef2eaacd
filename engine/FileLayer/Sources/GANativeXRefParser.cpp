/*
 * Reads the cross-reference data of a PDF into the GAXRefOriginal it was built over. ReadAll
 * starts at the startxref position and follows the Prev values from section to section; the first
 * token at each position decides between a plain table and a cross-reference stream, and both
 * readers deliver through AddEntry. While ReadAll handles a section, fFacts points at its facts
 * and the readers fill them on the side; with fFacts null they only add entries. Offsets stay
 * relative to the file header until fHeaderOffset is added to open an input or record a revision
 * end. Finish is called only once the whole chain has been read.
 */
#include "GANativeXRefParser.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GAException.h"
#include "GANumber.h"
#include "GANumberImp.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GAPDFFile.h"
#include "GAStream.h"
#include "GAXRefOriginal.h"
#include "GInStream.h"
#include "GKeywordTokenizer.h"
#include "GName.h"

namespace {

// kCannotFindXRef means that a position lies outside the file, holds no section or was visited
// before. kBadEntry is for a broken table entry or a negative count, kCorruptXRefTable for bad
// subsection headers, object numbers, field widths or entry types, and kXRefParserError for a
// missing object parser.
const int32_t kCannotFindXRef = 1000108;
const int32_t kBadEntry = 1000109;
const int32_t kXRefParserError = 1000110;
const int32_t kCorruptXRefTable = 1000114;

const GName kXRefKeySize("Size");
const GName kKeyW("W");
const GName kKeyIndex("Index");
const GName kXRefKeyPrev("Prev");
const GName kXRefKeyXRefStm("XRefStm");

// Decoded cross-reference stream data is read in pieces of this size.
const int32_t kDataPiece = 65536;

GDict<GBuffer, int32_t>* gKeywords = nullptr;

// Expects line-end delimiters one byte per token, so a "\r\n" pair arrives as two line ends.
bool IsLineEnd(const GBuffer& token) { return token.Length() == 1 && (token[0] == '\r' || token[0] == '\n'); }

// A number stored in the dictionary under `key`, as it is stored: a
// reference is not followed (nothing can be loaded while the
// cross-reference data is being read).
bool StoredNumber(const GADict& dict, const GName& key, int64_t& out) {
    // On every false return `out` keeps its value; ReadTrailer depends on this and sets its
    // results to 0 beforehand.
    const GADictNativeImp* imp = static_cast<const GADictNativeImp*>(dict.GetObjectImp()->AsDict());
    GAObjectImp* const* stored = imp->GetEntries().Lookup(key);
    if (!stored || !*stored || (*stored)->GetType() != kGANumber) return false;
    out = (*stored)->AsNumber()->GetInt64();
    return true;
}

// Reads the entries of a cross-reference stream from its data, whatever
// sizes of pieces the decoders deliver.
class EntryReader {
public:
    explicit EntryReader(GInStream* data) : fData(data), fPosition(0), fEnded(false) {}

    // The next `length` bytes; false when the data ends first.
    bool Next(int32_t length, const uint8_t*& entry) {
        // With 5-byte entries and 3 bytes left unread, those 3 move to the front and the next
        // piece is appended behind them, so an entry may span two pieces. The pointer handed out
        // refers into fBuffer and holds only until the next call, which may shift or grow the
        // buffer. `length` must be above 0, or the call would succeed forever without data.
        while (fBuffer.Length() - fPosition < length) {
            if (fEnded) return false;
            // Keep the unread rest and append the next piece.
            if (fPosition > 0) {
                fBuffer.Delete(0, fPosition);
                fPosition = 0;
            }
            const int32_t n = fData->Read(fPiece, kDataPiece);
            if (n <= 0) {
                fEnded = true;
                // The partial entry is used up: the next one starts after it.
                fPosition = fBuffer.Length();
                return false;
            }
            fBuffer.Append(fPiece.Data(), n);
        }
        entry = fBuffer.Data() + fPosition;
        fPosition += length;
        return true;
    }

private:
    GInStream* fData;
    GBuffer fBuffer;
    GBuffer fPiece;
    int32_t fPosition;
    bool fEnded;
};

// The high byte comes first: bytes 02 58 give 0x0258, which is 600. A width of 0 gives 0, the
// value of a field the stream leaves out.
uint64_t Field(const uint8_t* bytes, int32_t width) {
    uint64_t value = 0;
    for (int32_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

// The object number of entry `i` of a subsection starting at `first`.
int32_t EntryNumber(int64_t first, int64_t i) {
    // Added in 64 bits, so a large start plus a large index cannot wrap round before the range
    // check; the narrowing cast is reached only by numbers that passed it.
    const int64_t number = first + i;
    if (number < 0 || number > static_cast<int64_t>(GAObjectId::kNumberMask)) {
        throw GASimpleException(kCorruptXRefTable);
    }
    return static_cast<int32_t>(number);
}

}  // namespace

GANativeXRefParser::GANativeXRefParser(GADocImp* doc, GAXRefOriginal& xref) : GAXRefParser(xref), fDoc(doc) {}

GANativeXRefParser::~GANativeXRefParser() {}

void GANativeXRefParser::CreateKeywordTable() {
    if (gKeywords) return;
    // Filled through a local pointer and published last: if an allocation throws halfway,
    // gKeywords is still null and the next call starts over instead of using a partial table.
    GDict<GBuffer, int32_t>* table = new GDict<GBuffer, int32_t>();
    try {
        table->Set(GBuffer("xref"), kKeywordXRef);
        table->Set(GBuffer("trailer"), kKeywordTrailer);
        table->Set(GBuffer("Prev"), kKeywordPrev);
        table->Set(GBuffer("startxref"), kKeywordStartXRef);
        table->Set(GBuffer("n"), kKeywordInUse);
        table->Set(GBuffer("f"), kKeywordFree);
        table->Set(GBuffer("%%EOF"), kKeywordEndOfFile);
    } catch (...) {
        delete table;
        throw;
    }
    gKeywords = table;
}

void GANativeXRefParser::DeleteKeywordTable() {
    delete gKeywords;
    // Back to null, so that a later GetKeywordTable builds the table again and a second delete
    // does nothing.
    gKeywords = nullptr;
}

const GDict<GBuffer, int32_t>& GANativeXRefParser::GetKeywordTable() {
    if (!gKeywords) CreateKeywordTable();
    return *gKeywords;
}

// Delimiters are appended to `separators`, never cleared first, so the caller empties it between
// uses. Of a comment only the closing line end is added.
int32_t GANativeXRefParser::NextSignificantToken(GKeywordTokenizer& tokenizer, GBuffer* separators) {
    for (;;) {
        const int32_t code = tokenizer.NextToken();
        if (code == GKeywordTokenizer::kDelimiter) {
            if (separators) separators->Append(tokenizer.Token());
            continue;
        }
        const GBuffer& token = tokenizer.Token();
        // "%%EOF" is in the keyword table and so comes back with its own code, not as kWord; that
        // keeps it from being skipped as a comment here.
        if (code != GKeywordTokenizer::kWord || token.IsEmpty() || token[0] != '%') return code;
        // A comment runs to the end of its line.
        for (;;) {
            const int32_t skipped = tokenizer.NextToken();
            if (skipped == GKeywordTokenizer::kEnd) return skipped;
            if (skipped == GKeywordTokenizer::kDelimiter && IsLineEnd(tokenizer.Token())) {
                if (separators) separators->Append(tokenizer.Token());
                break;
            }
        }
    }
}

bool GANativeXRefParser::IsInsideFile(int64_t offset) {
    // Compared without adding, so that no offset read from the file can
    // overflow the position.
    return offset >= 0 && offset <= fFile->GetLength() - fHeaderOffset;
}

// The caller owns the tokenizer. Its Consumed() counts from `offset`, not from the start of the
// file, so callers add the section's offset to get a position.
GKeywordTokenizer* GANativeXRefParser::OpenTokenizer(int64_t offset, bool lessThanSeparates) {
    if (!IsInsideFile(offset)) throw GASimpleException(kCannotFindXRef);
    GBuffer separators = GKeywordTokenizer::DefaultDelimiters();
    // "trailer<<" must still give the keyword.
    if (lessThanSeparates) separators.AppendByte('<');
    return new GKeywordTokenizer(fFile->OpenInputStream(fHeaderOffset + offset), GetKeywordTable(), separators);
}

// The offset is not checked here: ReadXRefStream does so before calling, and ReadTrailer passes
// the place its tokenizer has reached.
GAObject GANativeXRefParser::ParseAt(int64_t offset) {
    GAObjectParser* parser = GAObjectParser::GetInstance();
    if (!parser) throw GASimpleException(kXRefParserError);
    std::unique_ptr<GInStream> input(fFile->OpenInputStream(fHeaderOffset + offset));
    GAObject object(nullptr);
    object.Attach(parser->Parse(*input));
    return object;
}

void GANativeXRefParser::KeepTrailer(const GADict& dict) {
    // Only the first two trailers met are kept, so the order of calls matters. In a hybrid section
    // the table's trailer comes first and the stream's dictionary can take the second place;
    // trailers of later sections are then dropped.
    if (!fXRef->GetTrailer().IsValid()) {
        fXRef->SetTrailer(dict);
    } else if (!fXRef->GetSecondTrailer().IsValid()) {
        fXRef->SetSecondTrailer(dict);
    }
}

void GANativeXRefParser::ReadAll() {
    const int64_t start = fFile->GetStartXRef(fXRef->GetEndOffset());
    // Every section read so far: a Prev that comes back to any of them would
    // read the chain again and again.
    std::set<int64_t> visited;
    std::set<int64_t> scanned;
    // The facts of every section, newest first; a section reached through a
    // forward Prev joins the one that pointed to it.
    std::vector<GAXRefSectionFacts> sections;
    bool joinNext = false;
    int64_t current = start;
    // A Prev of 0, which is also what the readers return when there is none, ends the chain; so
    // does a negative one.
    while (current > 0) {
        if (!visited.insert(current).second) throw GASimpleException(kCannotFindXRef);
        GAXRefSectionFacts facts;
        facts.offset = current;
        // Points at a local of this loop pass, so it has to be cleared on the normal and the
        // exception path alike, before the facts are moved away or destroyed.
        fFacts = &facts;
        std::unique_ptr<GKeywordTokenizer> tokenizer(OpenTokenizer(current, true));
        int64_t next = 0;
        try {
            const int32_t code = NextSignificantToken(*tokenizer);
            if (code == kKeywordXRef) {
                fXRef->SetHasXRefTable(true);
                facts.isTable = true;
                const int64_t afterTrailer = ReadXRefTable(*tokenizer);
                int64_t xrefStm = 0;
                int64_t prev = 0;
                ReadTrailer(current + afterTrailer, xrefStm, prev);
                next = prev;
                // A hybrid file: the table's entries first, so they win over the
                // stream's for the same object.
                if (xrefStm != 0) {
                    // The stream's entries and facts go into the same section as the table's. Its
                    // Prev replaces the table's only when it is not 0, so a stream without one
                    // does not cut the chain short.
                    const int64_t streamPrev = ReadXRefStream(xrefStm);
                    if (streamPrev != 0) next = streamPrev;
                }
            } else if (code == GKeywordTokenizer::kInteger) {
                next = ReadXRefStream(current);
            } else {
                throw GASimpleException(kCannotFindXRef);
            }
        } catch (...) {
            fFacts = nullptr;
            throw;
        }
        fFacts = nullptr;
        // `joinNext` was set by the pass before. With a first section at 200 whose Prev is 9000,
        // the facts read at 9000 are absorbed into those of 200 instead of forming a section of
        // their own.
        if (joinNext && !sections.empty()) {
            sections.back().Absorb(facts);
        } else {
            sections.push_back(std::move(facts));
        }
        joinNext = next > current;
        // A section whose Prev points forward (the first section of a
        // linearized file) ends no revision.
        if (next < current) RecordRevisionEnd(*tokenizer, current, scanned);
        current = next;
    }
    fXRef->Finish();
    std::reverse(sections.begin(), sections.end());
    std::stable_sort(sections.begin(), sections.end(),
                     [](const GAXRefSectionFacts& a, const GAXRefSectionFacts& b) { return a.offset < b.offset; });
    fXRef->SetSectionFacts(std::move(sections));
}

void GANativeXRefParser::RecordRevisionEnd(GKeywordTokenizer& tokenizer, int64_t section,
                                           std::set<int64_t>& scanned) {
    // Finds the nearest section above this one that was already scanned. If 5000 was scanned and
    // 1000 is now, the search stops after 4000 bytes, so no stretch of the file is searched twice
    // and no end is recorded twice.
    const std::set<int64_t>::const_iterator later = scanned.upper_bound(section);
    const int64_t limit = later == scanned.end() ? std::numeric_limits<int64_t>::max() : *later;
    scanned.insert(section);
    for (;;) {
        // Past the start of a section read on from before: that reading has
        // found this "%%EOF" already.
        if (tokenizer.Consumed() >= limit - section) return;
        const int32_t code = tokenizer.NextToken();
        if (code == GKeywordTokenizer::kEnd) return;
        if (code == kKeywordEndOfFile) break;
    }
    // Turned into a position in the file itself, header offset included, unlike the section
    // offsets. Line ends after the marker belong to the revision: "\r\n" moves the end on by 2.
    int64_t end = fHeaderOffset + section + tokenizer.Consumed();
    while (tokenizer.NextToken() == GKeywordTokenizer::kDelimiter) {
        if (IsLineEnd(tokenizer.Token())) ++end;
    }
    fXRef->AddRevisionEnd(end);
}

// Reads one section without following its Prev. The result depends on the kind: for a table the
// bytes consumed up to and including "trailer", counted from `offset`; for a stream its Prev, or
// 0.
int64_t GANativeXRefParser::ReadSection(int64_t offset) {
    std::unique_ptr<GKeywordTokenizer> tokenizer(OpenTokenizer(offset, false));
    const int32_t code = NextSignificantToken(*tokenizer);
    if (code == kKeywordXRef) {
        fXRef->SetHasXRefTable(true);
        return ReadXRefTable(*tokenizer);
    }
    if (code == GKeywordTokenizer::kInteger) return ReadXRefStream(offset);
    throw GASimpleException(kCannotFindXRef);
}

int64_t GANativeXRefParser::ReadXRefTable(GKeywordTokenizer& tokenizer) {
    GBuffer separators;
    bool firstHeader = true;
    for (;;) {
        separators.SetLength(0);
        int32_t code = NextSignificantToken(tokenizer, fFacts ? &separators : nullptr);
        // Only the bytes between "xref" and the first token after it are kept, even when that
        // token is already "trailer".
        if (fFacts && firstHeader) fFacts->bytesAfterXRef = separators;
        firstHeader = false;
        if (code == kKeywordTrailer) return tokenizer.Consumed();
        if (code != GKeywordTokenizer::kInteger) throw GASimpleException(kCorruptXRefTable);
        const int64_t first = tokenizer.IntValue();
        separators.SetLength(0);
        code = NextSignificantToken(tokenizer, fFacts ? &separators : nullptr);
        if (code != GKeywordTokenizer::kInteger) throw GASimpleException(kCorruptXRefTable);
        if (fFacts && !(separators.Length() == 1 && separators[0] == ' ')) fFacts->singleSpaceHeaders = false;
        const int32_t count = tokenizer.IntValue();
        // A count of 0 is valid and leads straight to the next header. When a count is too small,
        // the next entry is taken for a header: "0000000016 00000 n" reads as start 16, count 0,
        // and the "n" then throws kCorruptXRefTable.
        if (count < 0) throw GASimpleException(kBadEntry);
        // The count is not trusted: the entries end at the first token that
        // is not one.
        for (int32_t i = 0; i < count; ++i) {
            if (NextSignificantToken(tokenizer) != GKeywordTokenizer::kInteger) throw GASimpleException(kBadEntry);
            // Read as 64 bits because the ten digits of an offset can exceed what 32 bits hold.
            const int64_t offset = tokenizer.Int64Value();
            if (NextSignificantToken(tokenizer) != GKeywordTokenizer::kInteger) throw GASimpleException(kBadEntry);
            const uint16_t generation = static_cast<uint16_t>(tokenizer.IntValue() & 0xFFFF);
            code = NextSignificantToken(tokenizer);
            if (code != kKeywordInUse && code != kKeywordFree) throw GASimpleException(kBadEntry);
            const int32_t number = EntryNumber(first, i);
            fXRef->AddEntry(number, generation, offset, code == kKeywordInUse, false, false);
            NoteEntry(number, offset, code == kKeywordInUse, false);
        }
    }
}

void GANativeXRefParser::NoteEntry(int32_t number, int64_t offset, bool inUse, bool inObjectStream) {
    if (!fFacts) return;
    ++fFacts->entryCount;
    // The count covers free and compressed entries too, but the list takes only objects with a
    // byte offset of their own: for a compressed one `offset` is the number of its object stream.
    if (inUse && !inObjectStream) fFacts->objects.Append({static_cast<uint32_t>(number), offset});
}

void GANativeXRefParser::ReadTrailer(int64_t offset, int64_t& xrefStm, int64_t& prev) {
    xrefStm = 0;
    prev = 0;
    const GAObject object = ParseAt(offset);
    // Anything but a dictionary leaves both results at 0, so ReadAll ends the chain there without
    // an error.
    if (object.GetType() != kGADict) return;
    GAObjectNativeImp::Native(object.GetObjectImp())->SetDoc(fDoc);
    const GADict dict(object);
    KeepTrailer(dict);
    if (fFacts) fFacts->lastTrailer = dict;
    StoredNumber(dict, kXRefKeyXRefStm, xrefStm);
    StoredNumber(dict, kXRefKeyPrev, prev);
}

int64_t GANativeXRefParser::ReadXRefStream(int64_t offset) {
    if (!IsInsideFile(offset)) throw GASimpleException(kCannotFindXRef);
    const GAObject object = ParseAt(offset);
    if (object.GetType() != kGAStream) throw GASimpleException(kCannotFindXRef);
    GAObjectNativeImp* native = GAObjectNativeImp::Native(object.GetObjectImp());
    native->SetDoc(fDoc);
    const GAStream stream(object);
    GADict dict;
    stream.GetDict(dict);

    GANumber number;
    dict.GetNumber(number, kXRefKeySize);
    const int32_t size = number.GetLong();
    GAArray w;
    dict.GetArray(w, kKeyW);
    int32_t widths[3];
    for (int32_t i = 0; i < 3; ++i) {
        w.GetNumber(number, i);
        widths[i] = number.GetLong();
    }
    GTable<int32_t> index;
    GAObject indexValue;
    dict.Get(indexValue, kKeyIndex);
    if (indexValue.GetType() == kGAArray) {
        const GAArray pairs(indexValue);
        for (int32_t i = 0; i < pairs.GetCount(); ++i) {
            pairs.GetNumber(number, i);
            index.Append(number.GetLong());
        }
    }

    KeepTrailer(dict);
    // A hybrid file's stream adds entries to its table's section.
    if (fFacts && !fFacts->lastTrailer.IsValid()) fFacts->lastTrailer = dict;
    DecodeXRefStreamEntries(stream.GetInStream(true), size, widths, index);
    const GAObjectId& id = native->GetId();
    RegisterXRefStream(id.GetNumber(), id.GetGeneration(), offset);

    if (!dict.Has(kXRefKeyPrev)) return 0;
    dict.GetNumber(number, kXRefKeyPrev);
    return number.GetInt64();
}

void GANativeXRefParser::DecodeXRefStreamEntries(GInStream* data, int32_t size, const int32_t (&widths)[3],
                                                 const GTable<int32_t>& index) {
    // Owned before the first check, so the data stream is released on each early return and
    // exception below.
    std::unique_ptr<GInStream> owned(data);
    int32_t length = 0;
    for (int32_t width : widths) {
        // Wider fields cannot be accumulated, and widths from a damaged file
        // must not size anything.
        if (width < 0 || width > kMaxFieldWidth) throw GASimpleException(kCorruptXRefTable);
        length += width;
    }
    // Entries come from the data: entries of no bytes would be made from
    // nothing, as many as the file claims.
    if (length == 0 || !owned) return;

    GTable<int64_t> subsections;
    if (index.IsEmpty()) {
        subsections.Append(0);
        subsections.Append(size);
    } else {
        // Index holds pairs of start and count; a last value without a partner is ignored, so [0 3
        // 10] gives only objects 0 to 2.
        for (int32_t i = 0; i + 1 < index.Count(); i += 2) {
            subsections.Append(index[i]);
            subsections.Append(index[i + 1]);
        }
    }

    EntryReader reader(owned.get());
    for (int32_t s = 0; s + 1 < subsections.Count(); s += 2) {
        const int64_t first = subsections[s];
        const int64_t count = subsections[s + 1];
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* entry = nullptr;
            // Leaves only this subsection; for the later ones the reader, now at its end, returns
            // false at once. A huge count therefore costs no more than the data present.
            if (!reader.Next(length, entry)) break;
            // With widths 1, 2, 1 the bytes 01 02 58 00 give type 1, offset 600, generation 0. A
            // stream without a type field has only type 1 entries.
            const uint64_t type = widths[0] == 0 ? 1 : Field(entry, widths[0]);
            const int64_t second = static_cast<int64_t>(Field(entry + widths[0], widths[1]));
            const uint32_t third = static_cast<uint32_t>(Field(entry + widths[0] + widths[1], widths[2]));
            const uint16_t generation = static_cast<uint16_t>(third);
            switch (type) {
                case 0:
                    fXRef->AddEntry(EntryNumber(first, i), generation, second, false, false, true);
                    NoteEntry(EntryNumber(first, i), second, false, false);
                    break;
                case 1:
                    fXRef->AddEntry(EntryNumber(first, i), generation, second, true, false, true);
                    NoteEntry(EntryNumber(first, i), second, true, false);
                    break;
                case 2:
                    // The object stream's number and the index in it.
                    fXRef->AddEntry(EntryNumber(first, i), generation, second, true, true, true);
                    NoteEntry(EntryNumber(first, i), second, true, true);
                    break;
                default:
                    throw GASimpleException(kCorruptXRefTable);
            }
        }
    }
}

void GANativeXRefParser::RegisterXRefStream(uint32_t number, uint16_t generation, int64_t offset) {
    const GAObjectId id(number & GAObjectId::kNumberMask, generation);
    // Runs after the entries are decoded, so a stream that lists itself keeps that entry, and one
    // that does not gets an entry at the offset it was read from.
    if (!fXRef->IsInUse(id)) {
        fXRef->AddEntry(static_cast<int32_t>(id.GetNumber()), generation, offset, true, false, true);
    }
    fXRef->AddXRefStream(id);
}
