/*
 * Loads a font's program when it is first needed, and reads, edits and writes PDF font
 * dictionaries for the font kinds. GetFont calls LoadFont, keeps the outcome in fFont and fLoaded
 * and reports the load to the object factory; the ToUnicode map is kept in the same way under a
 * flag of its own. The static routines hold no state and work on the dictionaries handed to them.
 * A method that changes the font's own dictionary has to end with ReleaseFontData, as
 * ApplyFontProgram and RemoveEmbeddedFontProgram do, or the kept program and map go on describing
 * the old dictionary.
 */
#include "GOFontResource.h"
#include <string>
#include "GAShallowCloneStrategy.h"

#include <cmath>

#include "GAArray.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GEncoding.h"
#include "GException.h"
#include "GFException.h"
#include "GFFontFile.h"
#include "GFFontNames.h"
#include "GFFontProgramBuilder.h"
#include "GFFontSystem.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GCharCode.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOCloneStrategy.h"
#include "GOCompositeArrayCreator.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"
#include "GPDFDocEncoding.h"
#include "GInStream.h"
#include "GTable.h"
#include "GWinAnsiEncoding.h"

namespace {

// The code ReadFontName throws when the dictionary cannot yield a name. GetFontName catches that
// exception and answers an empty name.
constexpr int32_t kGOFontResNoName = 1114000;
// CMaps used through more steps than this are not written.
constexpr int32_t kGOFontResMaxCMapChain = 16;

// Writes a CMap after the CMaps it is based on, by calling itself for each parent with depth + 1.
// Depth starts at 0 and 16 is still accepted, so a chain of 17 embedded CMaps passes and the next
// one throws. A stream is made only after the recursion returns, so a chain that is too long
// throws before any stream of it exists.
GAStream GOFontResWriteCMap(const GADoc& document, const GFCMapCID& cmap, int32_t depth) {
    if (depth > kGOFontResMaxCMapChain) throw GFException(kGFErrCMapUnreadable, GFReport("CMap chain too long"));
    GADict dict(document, kGADirect);
    dict.Put(GName("Type"), GAName(document, GBuffer("CMap"), kGADirect));
    dict.Put(GName("CMapName"), GAName(document, GBuffer(cmap.GetName().c_str()), kGADirect));
    GADict info(document, kGADirect);
    info.Put(GName("Registry"), GAString(document, GBuffer(cmap.GetRegistry().c_str()), kGADirect));
    info.Put(GName("Ordering"), GAString(document, GBuffer(cmap.GetOrdering().c_str()), kGADirect));
    info.Put(GName("Supplement"), GANumber(document, cmap.GetSupplement(), kGADirect));
    dict.Put(GName("CIDSystemInfo"), info);
    dict.Put(GName("WMode"), GANumber(document, cmap.IsVertical() ? 1 : 0, kGADirect));
    GFCMapCID parent = cmap.GetParent();
    if (parent.IsLoaded()) {
        // A reader already knows a predefined CMap, so its name is enough and the chain ends here.
        // Any other parent has to travel in the document as a stream.
        if (parent.IsPredefined()) {
            dict.Put(GName("UseCMap"), GAName(document, GBuffer(parent.GetName().c_str()), kGADirect));
        } else {
            dict.Put(GName("UseCMap"), GOFontResWriteCMap(document, parent, depth + 1));
        }
    }
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    return GAStream(document, dict, cmap.GetProgram(), filters, kGAIndirect);
}

}  // namespace

// --- readers ---

bool gofont::GetName(const GADict& dict, const char* key, std::string& out) {
    GAObject value;
    dict.Get(value, GName(GBuffer(key)));
    // Validity is tested before the type because an absent key leaves no value to ask. On false,
    // `out` keeps what the caller had in it; the other readers below follow the same rule.
    if (!value.IsValid() || value.GetType() != kGAName) return false;
    GBuffer bytes;
    GAName(value).GetString(bytes);
    // The length is passed explicitly, so a name holding a zero byte is not cut short.
    out.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    return true;
}

bool gofont::GetDictOf(const GADict& dict, const char* key, GADict& out) {
    GAObject value;
    dict.Get(value, GName(GBuffer(key)));
    // A stream also counts as a dictionary here: the caller gets the dictionary attached to it.
    if (!value.IsValid() || (value.GetType() != kGADict && value.GetType() != kGAStream)) return false;
    if (value.GetType() == kGAStream) {
        GAStream(value).GetDict(out);
        return true;
    }
    out = GADict(value);
    return true;
}

bool gofont::GetArrayOf(const GADict& dict, const char* key, GAArray& out) {
    GAObject value;
    dict.Get(value, GName(GBuffer(key)));
    if (!value.IsValid() || value.GetType() != kGAArray) return false;
    out = GAArray(value);
    return true;
}

bool gofont::GetStreamOf(const GADict& dict, const char* key, GAStream& out) {
    GAObject value;
    dict.Get(value, GName(GBuffer(key)));
    if (!value.IsValid() || value.GetType() != kGAStream) return false;
    out = GAStream(value);
    return true;
}

bool gofont::GetNumberOf(const GADict& dict, const char* key, double& out) {
    GAObject value;
    dict.Get(value, GName(GBuffer(key)));
    if (!value.IsValid() || value.GetType() != kGANumber) return false;
    out = GANumber(value).GetValue();
    return true;
}

bool gofont::GetFontFileOf(const GADict& descriptor, GAStream& out) {
    // The first key that holds a stream wins and the later ones are not read. A key with a value
    // of another type is passed over like an absent one.
    return GetStreamOf(descriptor, "FontFile", out) || GetStreamOf(descriptor, "FontFile2", out) ||
           GetStreamOf(descriptor, "FontFile3", out);
}

// --- the resource ---

const GOTypeSet& GOFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOFontResource::GOFontResource(const GAObject& object) : GOResource(object) {}

// Only the subset flag is carried over. The program, the ToUnicode map and the height of "M" start
// unread in the copy, which loads them from its own dictionary when asked.
GOFontResource::GOFontResource(const GOFontResource& other) : GOResource(other), fOwnSubset(other.fOwnSubset) {}

GOFontResource::~GOFontResource() = default;

bool GOFontResource::GetFontProgramForBuilder(GFFont& out) {
    out = GetFont();
    return !out.IsEmpty();
}

std::unique_ptr<GFEncoding> GOFontResource::GetGlyphEncoding() {
    if (IsType3()) return nullptr;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(this)) {
        if (composite->GetFont().IsEmpty()) return nullptr;
        // The encoding is copied to the heap, so the caller owns it independently of this font.
        return std::unique_ptr<GFEncoding>(new GFEncodingComposite(composite->GetCompositeEncoding()));
    }
    auto* simple = dynamic_cast<GOSimpleFontResource*>(this);
    if (!simple || simple->GetFont().IsEmpty()) return nullptr;
    // A simple font's codes are single bytes, so 256 entries cover them all. A code without a
    // glyph stays in the table as glyph 0.
    std::vector<uint32_t> glyphs(256);
    std::vector<double> widths(256);
    for (int32_t code = 0; code < 256; ++code) {
        glyphs[static_cast<size_t>(code)] = simple->GetGlyph(code);
        widths[static_cast<size_t>(code)] = simple->GetWidth(code);
    }
    return std::unique_ptr<GFEncoding>(new GFEncodingSimple(simple->GetFont(), glyphs, widths));
}

namespace {

// The character a simple font's code stands for (0 when none, and when it
// stands for several).
uint32_t GOFRUnicodeOfCode(GOSimpleFontResource& font, int32_t code) {
    std::vector<uint16_t> units;
    return font.GetUnicodeOfCode(code, units) ? GOSimpleFontResource::OneCharacter(units) : 0;
}

}  // namespace

bool GOFontResource::ApplyFontProgram(const GFFontProgramBuilder& builder) {
    const GFFont& program = builder.GetProgram();
    if (program.IsEmpty() || IsType3()) return false;
    // For a composite font nothing is written. It only checks that the builder worked on the
    // program this font already uses, comparing file path and glyph count.
    if (dynamic_cast<GOType0FontResource*>(this)) {
        // The CMap and CIDs stay; every added code was given a glyph of
        // this program, so the font needs that program and nothing else.
        return !GetFont().IsEmpty() && GetFont().GetFilePath() == program.GetFilePath() &&
               GetFont().GetGlyphCount() == program.GetGlyphCount();
    }
    auto* simple = dynamic_cast<GOSimpleFontResource*>(this);
    if (!simple) return false;
    // Starts with all codes empty over the new program; the two loops below fill in first the
    // font's present codes, then the added ones.
    GFEncodingSimple encoding(program, std::vector<uint32_t>(256, 0), std::vector<double>(256, 0));
    for (int32_t code = 0; code < 256; ++code) {
        const uint32_t glyph = simple->GetGlyph(code);
        // Codes with glyph 0 are left unset, so they do not enter the new encoding as if they were
        // in use.
        if (glyph != 0) encoding.SetCode(code, GOFRUnicodeOfCode(*simple, code), glyph, simple->GetWidth(code));
    }
    // Added codes come second on purpose: where one equals a code the font already has, its glyph
    // and width replace the earlier entry.
    for (const GFFontProgramBuilder::AddedCode& added : builder.GetAddedCodes()) {
        // A simple font reads one byte per code, so a longer code cannot be expressed in it.
        if (added.code.Length() != 1) continue;
        const int32_t code = added.code.Data()[0];
        encoding.SetCode(code, GOFRUnicodeOfCode(*simple, code), added.glyph, added.width);
    }
    const GADict font(GetObject());
    GString name;
    try {
        // Subset tags are stripped because the builder's program is embedded whole. A font whose
        // name cannot be read goes on with an empty one.
        ReadFontName(font, name, true);
    } catch (const GException&) {
        name = GString();
    }
    const GAObject written = GFCreateFontDictForEncoding(encoding, name.Converted(GUTF8Encoding::Instance()), 2, GetDocument());
    // The font's dictionary is untouched up to here, so giving up at this point leaves the font as
    // it was.
    if (!written.IsValid() || written.GetType() != kGADict) return false;
    const GADict fresh(written);
    // Only these keys move over. Entries outside the list, such as ToUnicode, stay in the font's
    // dictionary.
    for (const char* key : {"Subtype", "BaseFont", "FirstChar", "LastChar", "Widths", "Encoding", "FontDescriptor"}) {
        GAObject value;
        if (!fresh.Has(GName(key))) continue;
        fresh.Get(value, GName(key));
        // A direct value belongs to one container at a time.
        fresh.Remove(GName(key));
        font.Put(GName(key), value);
    }
    // Comes after the last Put, so the next GetFont loads from the rewritten dictionary instead of
    // answering with the old program.
    ReleaseFontData();
    return true;
}

GOObject* GOFontResource::FinishClone(GOFontResource* clone, GOCloneStrategy& strategy) {
    GACloneStrategy* pdf = strategy.GetPDFStrategy();
    // Without a PDF strategy both resources share one dictionary, and a change made through either
    // shows in the other.
    if (!pdf) return clone;
    GAObject copy(clone->GetObject());
    // The clone's handle is moved to the new dictionary before the factory is told about the
    // clone, so it is registered with the dictionary it will keep.
    copy.Clone(*pdf, strategy.GetTargetDocument());
    clone->SetObject(copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

const GOTypeSet& GOFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFontResource(this); });
}

void GOFontResource::ReleaseFontData() {
    // GetFont hands out a reference to this member, so a caller still holding one sees an empty
    // font from now on. The pointer from GetToUnicodeMap is worse off: its map is destroyed below.
    // Neither may be kept across a release.
    fFont = GFFont();
    fLoaded = false;
    // The dictionary may have changed: its map is read again.
    fToUnicode.reset();
    fToUnicodeRead = false;
}

bool GOFontResource::ReadAtMost(GInStream& in, int64_t max, GBuffer& out) {
    out = GBuffer();
    GBuffer chunk;
    for (;;) {
        // Reads 64 KiB at a time until a negative count marks the end; a count of 0 does not stop
        // the loop.
        const int32_t n = in.Read(chunk, 64 * 1024);
        if (n < 0) break;
        // The limit is tested before appending, so `out` never grows past `max`. With a limit of
        // 16777216 bytes, 256 full chunks fit exactly and one more byte fails. On failure `out`
        // holds the chunks read so far. The sum is taken in 64 bits so it cannot overflow.
        if (out.Length() + static_cast<int64_t>(n) > max) return false;
        out.Append(chunk.Data(), n);
    }
    // Damage is asked about only after the end was reached, since a broken stream may also simply
    // stop early.
    return in.DataError() == 0;
}

const GFCMapCID* GOFontResource::GetToUnicodeMap() {
    if (fToUnicodeRead) return fToUnicode.get();
    // Set before the reading starts, so a missing or broken map is remembered and not tried again
    // on each call.
    fToUnicodeRead = true;
    // A ToUnicode map larger than this is no map a producer writes.
    constexpr int64_t kToUnicodeMaxBytes = 16 << 20;
    GAStream stream;
    try {
        if (!gofont::GetStreamOf(GADict(GetObject()), "ToUnicode", stream)) return nullptr;
    } catch (const GException&) {
        return nullptr;
    }
    // Created before parsing, so that a font with a ToUnicode stream answers a map even when
    // reading fails, while null is kept for a font without such a stream.
    fToUnicode.reset(new GFCMapCID());
    try {
        std::unique_ptr<GInStream> in(stream.GetInStream(true));
        GBuffer program;
        // The map stays empty when no input stream opens or ReadAtMost refuses the data; a partly
        // read program is never parsed.
        if (in && ReadAtMost(*in, kToUnicodeMaxBytes, program)) *fToUnicode = GFCMapCID::Parse(program);
    } catch (const GException&) {
        // A map that does not parse maps nothing.
        *fToUnicode = GFCMapCID();
    }
    return fToUnicode.get();
}

void GOFontResource::GetFontName(GString& out, int32_t flags) const {
    // Exception messages ask fonts for their names: a font without one
    // answers an empty name rather than failing inside a failure.
    try {
        // Catching GOSimpleException is enough for a missing name because ReadFontName turns a
        // GAException into one.
        ReadFontName(GADict(GetObject()), out, (flags & 1) != 0);
    } catch (const GOSimpleException&) {
        out = GString();
    }
}

bool GOFontResource::GetFontFileStream(GAStream& out) const {
    GADict descriptor;
    // Looks only in the font's own dictionary. A composite font keeps its descriptor in the
    // descendant, so this default does not find it there.
    return gofont::GetDictOf(GADict(GetObject()), "FontDescriptor", descriptor) &&
           gofont::GetFontFileOf(descriptor, out);
}

const GFFont& GOFontResource::GetFont() {
    if (!fLoaded) {
        // Loads into a local font first. If something other than a GFException escapes, fFont and
        // fLoaded are unchanged and the next call tries again.
        GFFont font;
        try {
            LoadFont(font);
        } catch (const GFException&) {
            // A program that does not parse leaves the font without one; the
            // glyph operations then answer as for a font without a program.
            font = GFFont();
        }
        fFont = font;
        // Set for a failed parse too, so a broken or absent program is not loaded again on every
        // call; only ReleaseFontData allows a new attempt.
        fLoaded = true;
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->TouchFontResource(this);
    }
    return fFont;
}

void GOFontResource::LoadFont(GFFont& out) {
    GAStream file;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // With no factory or no embedded file, `out` stays as it came, which is empty when GetFont
    // calls.
    if (factory && GetFontFileStream(file)) factory->GetFontFile(file, out);
}

void GOFontResource::GetFontMatrix(double matrix[6]) const {
    // Glyph space of 1000 units to one unit of text space: a width of 500 becomes 0.5.
    const double m[6] = {0.001, 0, 0, 0.001, 0, 0};
    for (int i = 0; i < 6; ++i) matrix[i] = m[i];
}

bool GOFontResource::HasMissingGlyphs(const GBuffer&) { return true; }

double GOFontResource::GetMHeight() {
    // A separate flag is needed because 0 is a valid answer, given by a font without an "M".
    if (!fMHeightKnown) {
        fMHeight = ComputeMHeight();
        fMHeightKnown = true;
    }
    return fMHeight;
}

double GOFontResource::ComputeMHeight() {
    const GFFont& font = GetFont();
    // The glyph name is tried first, then the character, for programs that carry no glyph names.
    // Glyph 0 means not found in both lookups.
    uint32_t glyph = font.GlyphByName("M");
    if (!glyph) glyph = font.GlyphByUnicode('M');
    if (!glyph) return 0;
    double box[4];
    GFGlyphMetrics(font).GetBox(glyph, box);
    // The last value of the box is taken as the height by itself; the lower edge is not
    // subtracted.
    return box[3];
}

GADoc GOFontResource::GetDocument() const { return GetObject().GetDoc(); }

// --- font dictionary routines ---

bool GOFontResource::ReadFontName(const GADict& font, GString& out, bool strip) {
    try {
        GAName subtype;
        font.GetName(subtype, GName("Subtype"));
        // Type 3 fonts are named by Name, which may be a name or a string. If it is neither, the
        // result is an empty name and no exception, unlike a failed BaseFont lookup.
        if (subtype.Equals("Type3")) {
            GAObject name;
            font.Get(name, GName("Name"));
            if (name.IsValid() && name.GetType() == kGAName) {
                GBuffer bytes;
                GAName(name).GetString(bytes);
                out = GString(bytes, GPDFDocEncoding::Instance());
            } else if (name.IsValid() && name.GetType() == kGAString) {
                GString text;
                GAString(name).GetText(text);
                // String text is converted to PDFDocEncoding so that both forms of Name give a
                // result in the same encoding.
                out = GString(text.Converted(GPDFDocEncoding::Instance()), GPDFDocEncoding::Instance());
            } else {
                out = GString();
            }
            return false;
        }
        GAName base;
        font.GetName(base, GName("BaseFont"));
        GBuffer bytes;
        base.GetString(bytes);
        bool stripped = false;
        // A quick test before the real one: a tag is six letters and '+', and more than 7 bytes
        // means something follows it. "ABCDEF+Body" has 11 bytes, becomes "Body" with 4, and the
        // changed length makes the answer true.
        if (strip && bytes.Length() > 7 && bytes[6] == '+') {
            int32_t before = bytes.Length();
            StripSubsetPrefix(bytes);
            stripped = bytes.Length() != before;
        }
        // Decoding comes after stripping, because the tag is matched on the raw bytes.
        out = GFDecodeBaseFontName(bytes);
        return stripped;
    } catch (const GAException&) {
        throw GOSimpleException(kGOFontResNoName);
    }
}

void GOFontResource::StripSubsetPrefix(GBuffer& bytes) {
    while (GFStartsWithSubsetTag(bytes.Data(), static_cast<size_t>(bytes.Length()))) bytes.Delete(0, 7);
}

void GOFontResource::StripSubsetPrefix(GString& text) {
    GBuffer bytes = text.Bytes();
    int32_t before = bytes.Length();
    if (text.IsUnicode()) {
        // Tags are ASCII; in UTF-16 text compare unit by unit.
        for (;;) {
            // Seven units or fewer end the loop, so a text that is nothing but a tag is kept and
            // the name never becomes empty here. "ABCDEF+GHIJKL+Body" shrinks from 18 units to 11
            // and then to 4.
            if (text.UnitLength() <= 7) return;
            bool tag = text.UnitAt(6) == u'+';
            for (int32_t i = 0; i < 6 && tag; ++i) tag = text.UnitAt(i) >= u'A' && text.UnitAt(i) <= u'Z';
            if (!tag) return;
            text.Remove(0, 7);
        }
    }
    StripSubsetPrefix(bytes);
    // Rebuilt only when a tag was removed, and in the text's own encoding.
    if (bytes.Length() != before) text = GString(bytes, text.Encoding());
}

bool GOFontResource::IsStandardFontName(const GString& name) {
    return GFIsStandardFontName(name.ToStdString(GWinAnsiEncoding::Instance()));
}

GADict GOFontResource::CreateStandardFontDict(const GString& name, const GEncoding* encoding, const GADoc& document) {
    // The name is checked before anything is created, so a refused name leaves no new object in
    // the document.
    if (!IsStandardFontName(name)) return GADict();
    GADict dict(document, kGAIndirect);
    dict.Put(GName("Type"), GAName(document, GBuffer("Font"), kGADirect));
    dict.Put(GName("Subtype"), GAName(document, GBuffer("Type1"), kGADirect));
    dict.Put(GName("BaseFont"), GAName(document, name.Converted(GPDFDocEncoding::Instance()), kGADirect));
    // Without an encoding the key is left out, and the font's built-in encoding applies.
    if (encoding) dict.Put(GName("Encoding"), GAName(document, encoding->Name(), kGADirect));
    return dict;
}

bool GOFontResource::NeedsCompositeFont(const GFFont& font, bool flag, const GString& text, bool forced) {
    return GFIsCompositeFontNeeded(font, flag, text, forced);
}

int32_t GOFontResource::ChooseFontKind(const GFFont& font, bool flag, const GString& text, bool forced) {
    // An empty font counts as TrueType. The results are 1 and 3 for simple fonts and 5 and 6 for
    // composite ones, the higher of each pair being TrueType; they are not FontType values.
    bool trueType = font.IsEmpty() || font.IsKindOf("FontTrueType");
    if (NeedsCompositeFont(font, flag, text, forced)) return trueType ? 6 : 5;
    return trueType ? 3 : 1;
}

void GOFontResource::PutFontFile(const GADict& descriptor, const GAStream& program) {
    GADict dict;
    program.GetDict(dict);
    std::string subtype;
    double length = 0;
    // The key is chosen from the stream's own dictionary: Subtype leads to FontFile3, Length1 with
    // Length2 to FontFile, Length1 alone to FontFile2. A stream with neither Subtype nor a numeric
    // Length1 is not filed at all.
    if (gofont::GetName(dict, "Subtype", subtype)) {
        descriptor.Put(GName("FontFile3"), program);
    } else if (gofont::GetNumberOf(dict, "Length1", length)) {
        descriptor.Put(GName(dict.Has(GName("Length2")) ? "FontFile" : "FontFile2"), program);
    }
}

GAStream GOFontResource::MakeFontFileStream(const GADoc& document, const GFFontFile& file) {
    GADict dict(document, kGADirect);
    const auto number = [&](int32_t value) { return GANumber(document, value, kGADirect); };
    // The keys set here are the ones PutFontFile decides by, so the two must change together. The
    // lengths describe the program before compression.
    switch (file.GetKind()) {
        case GFFontFile::kTrueType:
            dict.Put(GName("Length1"), number(file.GetData().Length()));
            break;
        case GFFontFile::kType1:
            dict.Put(GName("Length1"), number(file.GetLength1()));
            dict.Put(GName("Length2"), number(file.GetLength2()));
            dict.Put(GName("Length3"), number(file.GetLength3()));
            break;
        // Every kind not handled above is a compact font, labelled Type1C unless it is CID-keyed.
        default:
            dict.Put(GName("Subtype"), GAName(document, GBuffer(file.GetKind() == GFFontFile::kCIDFontType0C
                                                                    ? "CIDFontType0C"
                                                                    : "Type1C"),
                                              kGADirect));
            break;
    }
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    return GAStream(document, dict, file.GetData(), filters, 0);
}

void GOFontResource::WriteCIDWidths(const GADict& cidFont, const GFEncodingComposite& encoding) {
    GADoc document = cidFont.GetDoc();
    GOCompositeArrayCreator creator(encoding, document);
    const GEngineTolerance tol = GGetEngineTolerance();
    GAArray widths = creator.CreateWidths();
    // An empty array removes the key, so widths from an earlier encoding do not survive. The same
    // holds for the vertical keys below.
    if (widths.GetCount() > 0) cidFont.Put(GName("W"), widths);
    else cidFont.Remove(GName("W"));
    // 1000 is what PDF assumes when DW is absent, so it is not written; a default of 500 is.
    if (GIsEqualDouble(creator.GetDefaultWidth(), 1000, tol.tolerance, tol.relative)) {
        cidFont.Remove(GName("DW"));
    } else {
        cidFont.Put(GName("DW"), GANumber(document, GORoundMetric(creator.GetDefaultWidth()), kGADirect));
    }
    if (encoding.GetWritingMode() == 1) {
        GAArray vertical = creator.CreateVerticalMetrics();
        if (vertical.GetCount() > 0) cidFont.Put(GName("W2"), vertical);
        else cidFont.Remove(GName("W2"));
        // DW2 holds both numbers, so it can go only when both match the PDF defaults. With 880 and
        // -900 the array [880 -900] is written.
        if (GIsEqualDouble(creator.GetDefaultVy(), 880, tol.tolerance, tol.relative) &&
            GIsEqualDouble(creator.GetDefaultW1y(), -1000, tol.tolerance, tol.relative)) {
            cidFont.Remove(GName("DW2"));
        } else {
            GAArray dw2(document, kGADirect);
            dw2.Append(GANumber(document, GORoundMetric(creator.GetDefaultVy()), kGADirect));
            dw2.Append(GANumber(document, GORoundMetric(creator.GetDefaultW1y()), kGADirect));
            cidFont.Put(GName("DW2"), dw2);
        }
    } else {
        // A horizontal font has no use for vertical metrics, so any left from a vertical encoding
        // are removed.
        cidFont.Remove(GName("W2"));
        cidFont.Remove(GName("DW2"));
    }
}

void GOFontResource::WriteCIDSystemInfo(const GADict& cidFont, const GFEncodingComposite& encoding) {
    GADoc document = cidFont.GetDoc();
    GADict info;
    // Updates the CIDSystemInfo the CIDFont already has; none is created here. The values come
    // from the CMap because its character collection and the font's have to agree.
    cidFont.GetDict(info, GName("CIDSystemInfo"));
    const GFCMapCID& cmap = encoding.GetCMap();
    info.Put(GName("Registry"), GAString(document, GBuffer(cmap.GetRegistry().c_str()), kGADirect));
    info.Put(GName("Ordering"), GAString(document, GBuffer(cmap.GetOrdering().c_str()), kGADirect));
    info.Put(GName("Supplement"), GANumber(document, cmap.GetSupplement(), kGADirect));
}

GAStream GOFontResource::WriteCMapStream(const GADoc& document, const GFCMapCID& cmap) {
    return GOFontResWriteCMap(document, cmap, 0);
}

double GOFontResource::EstimateDefaultWidth(const GFEncodingSimple& encoding) {
    const GEngineTolerance tol = GGetEngineTolerance();
    // Compares two runs of equal widths, one going up from code 0 and one going down from code
    // 255. With codes 0 to 31 at width 0 and codes 200 to 255 at width 600, the runs are 32 and 56
    // long and the answer is 600.
    double first = encoding.GetWidth(0), last = encoding.GetWidth(255);
    int32_t lower = 0;
    while (lower < 256 && GIsEqualDouble(encoding.GetWidth(lower), first, tol.tolerance, tol.relative)) ++lower;
    // A run covering half the codes cannot be beaten by a run of another width from the other end,
    // so the second count is skipped.
    if (lower >= 128) return first;
    int32_t upper = 0;
    while (upper < 256 && GIsEqualDouble(encoding.GetWidth(255 - upper), last, tol.tolerance, tol.relative)) ++upper;
    // On a tie the width of code 0 wins.
    return upper > lower ? last : first;
}

namespace {

// A copy of the dictionary: indirect values shared, direct ones copied.
GADict GOFontResourceCopyDict(const GADict& source) {
    GAObject copy(source);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, source.GetDoc());
    return GADict(copy);
}

}  // namespace

int32_t GOFontResource::GetAvailability() {
    GAStream file;
    // Answers before GetFont is called, so an embedded font is not loaded for this and counts as
    // embedded even if its program would not parse.
    if (GetOwnSubsetFlag() || GetFontFileStream(file)) return 1;
    const GFFont& program = GetFont();
    if (program.IsEmpty()) return 0;
    GString name;
    GetFontName(name, 1);
    // The tags are stripped from the dictionary's name so that it can equal the name of an
    // installed program.
    return program.GetName() == name.ToStdString(GUTF8Encoding::Instance()) ? 3 : 4;
}

bool GOFontResource::RemoveEmbeddedFontProgram() {
    const GADict font(GetObject());
    GADict holder = font;
    std::string subtype;
    if (gofont::GetName(font, "Subtype", subtype) && subtype == "Type0") {
        GAArray descendants;
        if (!gofont::GetArrayOf(font, "DescendantFonts", descendants) || descendants.GetCount() < 1) return false;
        GAObject first;
        descendants.Get(first, 0);
        if (first.GetType() != kGADict) return false;
        // The descendant may be shared with other fonts, so it is copied and put into a new array
        // that belongs to this font alone.
        GADict descendant = GOFontResourceCopyDict(GADict(first));
        GAArray own(font.GetDoc(), kGADirect);
        own.Append(descendant);
        holder = descendant;
        GADict descriptor;
        GAStream program;
        // Checked before the new array is put into the font, so an answer of false leaves the font
        // unchanged.
        if (!gofont::GetDictOf(holder, "FontDescriptor", descriptor) || !gofont::GetFontFileOf(descriptor, program))
            return false;
        font.Put(GName("DescendantFonts"), own);
    }
    GADict descriptor;
    GAStream program;
    if (!gofont::GetDictOf(holder, "FontDescriptor", descriptor) || !gofont::GetFontFileOf(descriptor, program))
        return false;
    GADict stripped = GOFontResourceCopyDict(descriptor);
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) stripped.Remove(GName(key));
    // For a composite font `holder` is the copied descendant already placed in the new array, so
    // this change reaches the font through DescendantFonts.
    holder.Put(GName("FontDescriptor"), stripped);
    ReleaseFontData();
    return true;
}
