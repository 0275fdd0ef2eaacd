/*
 * Reports each distinct font of a run once and later turns the logged facts into lines of a font
 * report. InformTextBase has DescribeFont build a description, which is logged only if neither
 * this font nor an equal one was seen before. Two process-wide tables hold the fonts reported and
 * the fonts found equal to them; PrepareRun and FinishRun empty both. WriteInformEntry works from
 * the logged values alone and maps their message ids back to the report's words.
 */
#include "GOVInformFonts.h"

#include <unordered_map>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GOCallbackCheckFonts.h"
#include "GODBInterpreter.h"
#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVFontFacts.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GrValueBool.h"
#include "GrValueString.h"
#include "GrValueStringID.h"

namespace {

constexpr int32_t kGOVInformFontsName = 400210;
constexpr int32_t kGOVInformFontsMessage = 4309900;
// The encoding type is added to this number to get its text: type 9, the first CMap, gives
// 4303021.
constexpr int32_t kGOVInformFontsEncodingWords = 4303012;
// The text for a CMap outside the list. It equals the text of encoding type 6, so the logged
// encoding name is what tells such a CMap apart.
constexpr int32_t kGOVInformFontsCustomWord = 4303018;

// The CMaps of encoding types 9 to 18, in order.
const char* const kGOVInformFontsCMaps[] = {"90ms-RKSJ-H", "90msp-RKSJ-H", "83pv-RKSJ-H", "90pv-RKSJ-H",
                                            "Identity-H",  "90ms-RKSJ-V",  "90msp-RKSJ-V", "83pv-RKSJ-V",
                                            "90pv-RKSJ-V", "Identity-V"};

// One process-wide table of fonts: each keeps its font alive and is found
// by the font's address.
class GOVIFTable {
public:
    bool Has(const GOFontResource* font) const { return fIndex.count(font) != 0; }
    // The shared reference matters for the lookup by address: if the font were freed, a new one
    // could get the same address and be taken for one already seen.
    void Add(GOFontResource* font, const GOVInformFonts::FontDescription& description) {
        fIndex[font] = fEntries.size();
        fEntries.push_back({GSharedObject<GOFontResource>(font), description});
    }
    // The first entry whose description is equal, or null.
    const GOVInformFonts::FontDescription* FindEqual(const GOVInformFonts::FontDescription& description) const {
        // A linear search, since descriptions are compared field by field and have no hash. It
        // runs once for each font not yet in a table.
        for (const Entry& entry : fEntries)
            if (entry.description == description) return &entry.description;
        return nullptr;
    }
    void Clear() {
        fIndex.clear();
        fEntries.clear();
    }
    int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }

private:
    struct Entry {
        GSharedObject<GOFontResource> font;
        GOVInformFonts::FontDescription description;
    };
    std::unordered_map<const GOFontResource*, size_t> fIndex;
    std::vector<Entry> fEntries;
};

// Created on first use and never deleted, so no destructor runs at program exit. The fonts
// themselves are released by Clear.
GOVIFTable& GOVIFReported() {
    static GOVIFTable* table = new GOVIFTable();
    return *table;
}

GOVIFTable& GOVIFEquivalent() {
    static GOVIFTable* table = new GOVIFTable();
    return *table;
}

void GOVInformFontsRegister() { GOVRegistry::RegisterPrototype(new GOVInformFonts()); }

// A simple encoding's base by its name.
int32_t GOVIFBaseEncoding(const std::string& base, int32_t fontType) {
    if (base == "MacRomanEncoding") return GOVInformFonts::kMacRoman;
    if (base == "MacExpertEncoding") return GOVInformFonts::kMacExpert;
    if (base == "WinAnsiEncoding") return GOVInformFonts::kWinAnsi;
    if (base == "StandardEncoding") return GOVInformFonts::kStandard;
    if (base == "BuiltInEncoding")
        return fontType == GOVFontFacts::kCodeTrueType ? GOVInformFonts::kSymbol : GOVInformFonts::kBuiltIn;
    return GOVInformFonts::kUnknown;
}

// Whether a Differences array names at least one glyph.
bool GOVIFHasDifferences(const GADict& encoding) {
    GAArray differences;
    if (!gofont::GetArrayOf(encoding, "Differences", differences)) return false;
    for (int32_t i = 0; i < differences.GetCount(); ++i) {
        GAObject element;
        differences.Get(element, i);
        if (element.GetType() == kGAName) return true;
    }
    return false;
}

}  // namespace

// Decides which fonts share one report entry. A field added to the description must be compared
// here too, or fonts that differ only in it would be merged.
bool GOVInformFonts::FontDescription::operator==(const FontDescription& other) const {
    return name == other.name && isSubset == other.isSubset && isEmbedded == other.isEmbedded &&
           isOpenTypeEmbedded == other.isOpenTypeEmbedded && fontType == other.fontType &&
           compositeKind == other.compositeKind && encodingType == other.encodingType &&
           encodingName == other.encodingName;
}

GOVInformFonts::GOVInformFonts() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(85));
    GetStrategy().AddTypes(GOTypeSet(26));
}

void GOVInformFonts::GetName(GString& out) const { GStringTable::GetString(kGOVInformFontsName, out); }
void GOVInformFonts::GetDescription(GString& out) const { GetName(out); }

void GOVInformFonts::SetUpMessages() { SetMessage(kGOVInformFontsMessage); }

void GOVInformFonts::PrepareRun() {
    GOVInformLogWhenRun::PrepareRun();
    // The tables outlive a run, so without this a font still listed from before would be passed
    // over in silence.
    ForgetFonts();
}

void GOVInformFonts::FinishRun() {
    // Drops the references that kept the fonts of this run alive.
    ForgetFonts();
    GOVInformLogWhenRun::FinishRun();
}

void GOVInformFonts::ForgetFonts() {
    GOVIFReported().Clear();
    GOVIFEquivalent().Clear();
}

// Counts distinct descriptions, not fonts: those found equal to a reported one are in the other
// table. After FinishRun the count is 0.
int32_t GOVInformFonts::CountReportedFonts() { return GOVIFReported().Count(); }

GOVRegistrationBlock* GOVInformFonts::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformFontsRegister, nullptr);
}

std::string GOVInformFonts::WithoutSubsetTag(const std::string& name) {
    // Only the plus sign at index 6 is tested, not the six characters before it. A name of just
    // seven characters is kept whole, so that the result is not empty.
    return name.size() > 7 && name[6] == '+' ? name.substr(7) : name;
}

// Reduces a composite font to the simple type of its descendant: CIDFontType0 to Type 1,
// CIDFontType2 to TrueType. Other fonts keep their own code, and 0 means a descendant of neither
// kind.
int32_t GOVInformFonts::GetCompositeKind(GOFontResource* font, int32_t fontType) {
    if (fontType != GOVFontFacts::kCodeComposite) return fontType;
    if (GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeType1)) return GOVFontFacts::kCodeType1;
    if (GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeTrueType)) return GOVFontFacts::kCodeTrueType;
    return 0;
}

// The name is filled only for composite fonts, where it is the CMap's; for simple fonts it stays
// empty and the returned type says it all.
int32_t GOVInformFonts::GetEncodingType(GOFontResource* font, int32_t fontType, std::string& name) {
    name.clear();
    const GADict dict(font->GetObject());
    GAObject encoding;
    dict.Get(encoding, GName("Encoding"));
    if (fontType == GOVFontFacts::kCodeComposite) {
        if (encoding.GetType() == kGAName)
            gofont::GetName(dict, "Encoding", name);
        else if (encoding.GetType() == kGAStream) {
            // An embedded CMap is a stream and gives its name in its own dictionary. Without a
            // CMapName it ends up as kOtherCMap.
            GADict cmap;
            GAStream(encoding).GetDict(cmap);
            gofont::GetName(cmap, "CMapName", name);
        }
        else
            return kUnknown;
        // The position in the list gives the type: Identity-H is at index 4, so with a first type
        // of 9 it becomes 13. The list and the constants must keep the same order and length.
        for (int32_t i = 0; i <= kLastCMap - kFirstCMap; ++i)
            if (name == kGOVInformFontsCMaps[i]) return kFirstCMap + i;
        return kOtherCMap;
    }
    // A simple font without an Encoding entry is encoded by its program.
    std::string base = "BuiltInEncoding";
    if (encoding.GetType() == kGAName) {
        gofont::GetName(dict, "Encoding", base);
    } else if (encoding.GetType() == kGADict) {
        const GADict encodingDict(encoding);
        // Differences outweigh the base encoding, so a dictionary that names glyphs is custom
        // whatever its BaseEncoding says.
        if (GOVIFHasDifferences(encodingDict)) return kCustom;
        gofont::GetName(encodingDict, "BaseEncoding", base);
    } else if (encoding.GetType() != kGANull) {
        // An entry of an unexpected kind is unknown, while a missing one keeps the built-in
        // encoding set above.
        return kUnknown;
    }
    return GOVIFBaseEncoding(base, fontType);
}

// The composite kind matters only for composite fonts, which get a text of their own for each
// known descendant type and a general one otherwise. An unknown font type gives 0, which is no
// text.
int32_t GOVInformFonts::GetFontTypeText(int32_t fontType, int32_t compositeKind) {
    switch (fontType) {
        case GOVFontFacts::kCodeType1: return 4303008;
        case GOVFontFacts::kCodeType3: return 4303009;
        case GOVFontFacts::kCodeComposite:
            if (compositeKind == GOVFontFacts::kCodeType1) return 4309205;
            if (compositeKind == GOVFontFacts::kCodeTrueType) return 4309204;
            return 4303010;
        case GOVFontFacts::kCodeMultipleMaster: return 4303011;
        case GOVFontFacts::kCodeTrueType: return 4303012;
        default: return 0;
    }
}

void GOVInformFonts::Describe(GOFontResource* font, FontDescription& out) {
    out = FontDescription();
    out.fontType = GOVFontFacts::GetTypeCode(font);
    std::string name;
    // Type 3 fonts have no BaseFont, so their resource name is taken instead.
    gofont::GetName(GADict(font->GetObject()), out.fontType == GOVFontFacts::kCodeType3 ? "Name" : "BaseFont", name);
    out.name = WithoutSubsetTag(name);
    // The font's own subset flag counts as proof of both a subset and an embedded font, even where
    // the dictionaries show neither.
    out.isSubset = GOVFontFacts::IsSubset(font) || font->GetOwnSubsetFlag();
    out.isEmbedded = GOVFontFacts::IsEmbedded(font) || font->GetOwnSubsetFlag();
    out.isOpenTypeEmbedded = GOVFontFacts::IsOpenTypeEmbedded(font);
    out.compositeKind = GetCompositeKind(font, out.fontType);
    out.encodingType = GetEncodingType(font, out.fontType, out.encodingName);
}

// True only for the first font of its description in a run. The call also records the font, so
// asking again about the same one gives false.
bool GOVInformFonts::DescribeFont(GOTextBase* text, FontDescription& out) {
    GSharedObject<GOFontResource> font(text ? text->GetFont() : nullptr);
    if (!font.Get()) return false;
    // Asked before describing, so that the many texts of one font cost only two lookups.
    if (GOVIFReported().Has(font.Get()) || GOVIFEquivalent().Has(font.Get())) return false;
    Describe(font.Get(), out);
    if (GOVIFReported().FindEqual(out)) {
        // Remembered apart from the reported fonts, so that its later texts are passed by without
        // being counted.
        GOVIFEquivalent().Add(font.Get(), out);
        return false;
    }
    GOVIFReported().Add(font.Get(), out);
    return true;
}

void GOVInformFonts::InformTextBase(GOTextBase* object) {
    FontDescription description;
    if (!DescribeFont(object, description)) return;
    bool available = false;
    GOCallbackCheckFonts* callback = GOCallbackCheckFonts::Get();
    // The callback takes the type counted from zero, so Type 1 is sent as 0 and TrueType as 4, and
    // its answer 0 means the font is available. An unknown type would be sent as -1 and is
    // therefore not asked about.
    if (callback && description.fontType != 0)
        available = (*callback)(description.name, description.fontType - 1) == 0;
    // Only the record depends on logging; the hit itself is set below either way.
    if (IsLoggingActive()) {
        LogHit();
        LogFact("FontType",
                GAutoPtr<GrValue>(new GrValueStringID(GetFontTypeText(description.fontType, description.compositeKind))));
        LogFact("FontName", GAutoPtr<GrValue>(new GrValueString(GString(description.name.c_str()))));
        LogFact("IsEmbedded", GAutoPtr<GrValue>(new GrValueBool(description.isEmbedded)));
        LogFact("IsSubset", GAutoPtr<GrValue>(new GrValueBool(description.isSubset)));
        // CMap types lie at the upper end of the range, and only they have an encoding name to
        // log.
        const bool cmap = description.encodingType >= kFirstCMap;
        const int32_t word = description.encodingType == kOtherCMap ? kGOVInformFontsCustomWord
                                                                     : kGOVInformFontsEncodingWords + description.encodingType;
        LogFact("EncodingType", GAutoPtr<GrValue>(new GrValueStringID(word)));
        LogFact("EncodingName",
                GAutoPtr<GrValue>(new GrValueString(cmap ? GString(description.encodingName.c_str()) : GString())));
        LogFact("CallbackIsAvailable", GAutoPtr<GrValue>(new GrValueBool(available)));
        LogFact("IsOpenTypeEmbedded", GAutoPtr<GrValue>(new GrValueBool(description.isOpenTypeEmbedded)));
        // The kind is never the composite code, so this is always the text of a simple type, or 0
        // when the descendant is unknown.
        LogFact("BaseFontType", GAutoPtr<GrValue>(new GrValueStringID(
                                    GetFontTypeText(description.compositeKind, description.compositeKind))));
        LogObjectInfo();
    }
    SetFound();
}

namespace {

// The message text ids of the records are the report's words plus 4000000.
constexpr int32_t kGOVIFMessageBase = 4000000;
constexpr int32_t kGOVIFYes = 4502;
constexpr int32_t kGOVIFNo = 4503;
constexpr int32_t kGOVIFRip = 4522;
constexpr int32_t kGOVIFDash = 302032;
constexpr int32_t kGOVIFUnknown = 303020;

// A missing value and one of another class both give 0, which becomes negative once the message
// base is subtracted and so falls outside every range tested below.
int32_t GOVIFId(const GOVInformValues& values, const char* key) {
    auto it = values.find(key);
    const auto* id = it == values.end() ? nullptr : dynamic_cast<const GrValueStringID*>(it->second);
    return id ? id->GetID() : 0;
}

bool GOVIFFlag(const GOVInformValues& values, const char* key) {
    auto it = values.find(key);
    const auto* flag = it == values.end() ? nullptr : dynamic_cast<const GrValueBool*>(it->second);
    return flag && flag->GetValue();
}

// The word of a base type: Type 1 to TrueType, else "Unknown".
int32_t GOVIFBaseWord(int32_t baseType) {
    // 4303012, for example, becomes 303012, the word for TrueType.
    const int32_t word = baseType - kGOVIFMessageBase;
    return word >= 303008 && word <= 303012 ? word : kGOVIFUnknown;
}

}  // namespace

// Values without the IsOpenTypeEmbedded fact are answered with yes, no or the word for a font the
// callback offers. With that fact the answer is more precise: an embedded font is named by its
// program, so a composite font over TrueType gives 303012, and one neither embedded nor offered
// gets a dash.
int32_t GOVInformFonts::GetEmbeddingText(const GOVInformValues& values) {
    const bool embedded = GOVIFFlag(values, "IsEmbedded");
    const bool offered = GOVIFFlag(values, "CallbackIsAvailable");
    if (!values.count("IsOpenTypeEmbedded")) return embedded ? kGOVIFYes : offered ? kGOVIFRip : kGOVIFNo;
    if (!embedded) return offered ? kGOVIFRip : kGOVIFDash;
    if (GOVIFFlag(values, "IsOpenTypeEmbedded")) return 309203;
    return GOVIFBaseWord(GOVIFId(values, "BaseFontType"));
}

bool GOVInformFonts::WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without a current interpreter there is nowhere to write, and the entry still counts as
    // handled.
    if (!interpreter) return true;
    GString name;
    auto found = values.find("FontName");
    if (found != values.end())
        if (const auto* text = dynamic_cast<const GrValueString*>(found->second)) name = text->GetText();
    const bool openType = values.count("IsOpenTypeEmbedded") != 0;
    const int32_t baseType = GOVIFId(values, "BaseFontType");
    int32_t type = GOVIFId(values, "FontType") - kGOVIFMessageBase;
    // The two composite texts are first folded into the general composite word, so that the range
    // test accepts them. They are split again by the base type, but only for values that carry the
    // OpenType fact.
    if (type == 309204 || type == 309205) type = 303010;
    if (type < 303008 || type > 303012) type = kGOVIFUnknown;
    if (openType && type == 303010) {
        if (baseType == 4303008) type = 309205;
        if (baseType == 4303012) type = 309204;
    }
    int32_t encoding = GOVIFId(values, "EncodingType") - kGOVIFMessageBase;
    // The valid words 303013 to 303030 are encoding types 1 to 18, so Identity-V, type 18, is the
    // last one accepted.
    if (encoding < 303013 || encoding > 303030) encoding = kGOVIFUnknown;
    int32_t subset = GOVIFFlag(values, "IsSubset") ? kGOVIFYes : kGOVIFNo;
    // Whether a font is a subset says nothing for a Type 3 font or one that is not embedded, so
    // the column gets a dash. Values without the OpenType fact keep their yes or no.
    if (openType && (baseType == 4303009 || !GOVIFFlag(values, "IsEmbedded"))) subset = kGOVIFDash;
    interpreter->AddFontLine(name, type, 0, encoding, GetEmbeddingText(values), subset, 0, page, box);
    return true;
}
