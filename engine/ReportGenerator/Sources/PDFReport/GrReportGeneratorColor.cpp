/*
 * Turns the colour spaces recorded in report items into sections of label/value rows and decides
 * which occurrences share one section. CollectColorSpaces comes first: it stores the page ranges,
 * then groups the occurrences whose printed text is identical, keeping the joined pages under the
 * first of a group and marking the others to be passed over. Without that call,
 * WriteColorInfoOfItem still works, but nothing is merged and the page shown is the record's own.
 * The text compared is obtained by running the same WriteRows against a collecting subclass, so a
 * change to the rows changes the grouping with it.
 */
#include "GrReportGeneratorColor.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GATextDecoding.h"
#include "GBuffer.h"
#include "GException.h"
#include "GPDFDocEncoding.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GODeviceNSpace.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOLabSpace.h"
#include "GOSeparationSpace.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"
#include "GStringTable.h"
#include "ReportCertifyStatus.h"
#include "GUTF8Encoding.h"
#include "GRangeSet.h"
#include "GrReportItem.h"
#include "GrValue.h"
#include "GrValueColorSpace.h"
#include "GrValueString.h"
#include "GrValueTable.h"

namespace {

// Labels and fixed values of the colour rows.
constexpr int32_t kRGCWhitePoint = 45133;
constexpr int32_t kRGCBlackPoint = 45134;
constexpr int32_t kRGCGamma = 45135;
constexpr int32_t kRGCMatrix = 45136;
constexpr int32_t kRGCRange = 45137;
constexpr int32_t kRGCICCName = 45138;
constexpr int32_t kRGCICCSpace = 45139;
constexpr int32_t kRGCName = 45140;
constexpr int32_t kRGCAlternateSpace = 45141;
constexpr int32_t kRGCCMYKValues = 45142;
constexpr int32_t kRGCBaseSpace = 45143;
constexpr int32_t kRGCPatternType = 45144;
constexpr int32_t kRGCUncoloredTile = 45145;
constexpr int32_t kRGCColoredTile = 45146;
constexpr int32_t kRGCSmoothShading = 45147;
constexpr int32_t kRGCSeparations = 45148;
constexpr int32_t kRGCSeparationNames = 45149;
constexpr int32_t kRGCNoneChannels = 45150;
constexpr int32_t kRGCInvalidICCSpace = 45151;

GString RGCText(int32_t id) { return GStringTable::GetString(id); }

// Fixed notation with rounding: 0.31271 with 4 decimals gives "0.3127". snprintf ends the text
// inside the 64 bytes, so a huge value is cut rather than written past the buffer.
GString RGCNumber(double value, int32_t decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), value);
    return GString(text);
}

GString RGCInteger(int64_t value) { return GString(std::to_string(value).c_str()); }

// "[a, b, c]", each with the decimals.
GString RGCList(const double* values, int32_t count, int32_t decimals) {
    // A count of 0 gives "[]" without reading `values`, which may then be null; the ICC rows rely
    // on this. The numbers 0.9505, 1 and 1.089 with 4 decimals give "[0.9505, 1.0000, 1.0890]".
    GString text("[");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += GString(", ");
        text += RGCNumber(values[i], decimals);
    }
    text += GString("]");
    return text;
}

// A colorant name's bytes as a PDF text string: UTF-16 behind a byte-order
// mark, else PDFDocEncoding.
GString RGCName(const GBuffer& name) {
    GString text;
    GTable<GEncoding*> candidates;
    candidates.Append(GPDFDocEncoding::Instance());
    // When the decoder reports failure, the bytes are still converted with PDFDocEncoding, so the
    // row gets its text either way.
    if (!DecodeTextBytes(name, text, candidates)) text = GString(name, GPDFDocEncoding::Instance());
    return text;
}

// In PDF, a DeviceN component named None puts no marks on the page, so the DeviceN rows leave
// these out of the separations and count them apart.
bool RGCIsNone(const GBuffer& name) { return name == GBuffer("None"); }

// The long and short texts of each family.
struct RGCFamilyTexts {
    int32_t family;
    int32_t longText;
    int32_t shortText;
};

// Each family has one entry, so the order of the table does not matter. The four pattern families
// differ in their long texts but share one short text, 45171. NChannel has no entry because its
// family is kDeviceN; RGCDescription handles it before the lookup.
const RGCFamilyTexts kRGCFamilies[] = {
    {GOColorSpaceResource::kDeviceGray, 45201, 45161},
    {GOColorSpaceResource::kDeviceRGB, 45202, 45162},
    {GOColorSpaceResource::kDeviceCMYK, 45203, 45163},
    {GOColorSpaceResource::kCalGray, 45204, 45164},
    {GOColorSpaceResource::kCalRGB, 45205, 45165},
    {GOColorSpaceResource::kLab, 45206, 45166},
    {GOColorSpaceResource::kICCBased, 45207, 45167},
    {GOColorSpaceResource::kSeparation, 45208, 45168},
    {GOColorSpaceResource::kDeviceN, 45209, 45169},
    {GOColorSpaceResource::kTilingPattern, 45210, 45171},
    {GOColorSpaceResource::kUncoloredTilingPattern, 45211, 45171},
    {GOColorSpaceResource::kPatternWithBase, 45212, 45171},
    {GOColorSpaceResource::kShadingPattern, 45213, 45171},
    {GOColorSpaceResource::kIndexed, 45214, 45170},
};
constexpr int32_t kRGCUnknownLong = 45200;
constexpr int32_t kRGCUnknownShort = 45160;
constexpr int32_t kRGCNChannelLong = 45215;
constexpr int32_t kRGCNChannelShort = 45172;

GString RGCDescription(GOColorSpaceResource* space, bool longForm) {
    if (!space) return RGCText(longForm ? kRGCUnknownLong : kRGCUnknownShort);
    const int32_t family = space->GetColorSpaceType();
    // Has to come before the table search, whose kDeviceN entry would otherwise match and give an
    // NChannel space the plain DeviceN text.
    if (family == GOColorSpaceResource::kDeviceN && GOIsNChannelSpace(space))
        return RGCText(longForm ? kRGCNChannelLong : kRGCNChannelShort);
    for (const RGCFamilyTexts& entry : kRGCFamilies)
        if (entry.family == family) return RGCText(longForm ? entry.longText : entry.shortText);
    return RGCText(longForm ? kRGCUnknownLong : kRGCUnknownShort);
}

// The name of an ICC profile's data colour space: its signature without
// the blanks that pad it.
GString RGCProfileSpaceName(GICCProfileReader& reader) {
    GBuffer signature = reader.GetColorSpaceSignature();
    // ICC signatures are four bytes padded with blanks: "RGB " is cut to length 3, while "GRAY"
    // keeps all 4. The length test comes first, so a signature of blanks alone stops at 0 instead
    // of reading before the data.
    int32_t length = signature.Length();
    while (length > 0 && signature.Data()[length - 1] == ' ') --length;
    return GString(GBuffer(signature.Data(), length), GPDFDocEncoding::Instance());
}

// The white and black point rows of a CIE-based space.
template <class Space>
void RGCWritePoints(GrReportGeneratorColor& writer, Space& space) {
    // CalGray, CalRGB and Lab have no common type here that offers both points, hence the
    // template. The same three numbers are reused, so the white row must be written before the
    // black point is fetched.
    double point[3];
    space.GetWhitePoint(point[0], point[1], point[2]);
    writer.WriteRow(RGCText(kRGCWhitePoint), RGCList(point, 3, 4));
    space.GetBlackPoint(point[0], point[1], point[2]);
    writer.WriteRow(RGCText(kRGCBlackPoint), RGCList(point, 3, 4));
}

}  // namespace

// Keys that Equal accepts need the same hash, or a stored page range would not be found again. The
// reverse is not required: two CalRGB spaces that differ just in gamma get the same hash, and
// Equal tells them apart. A null key hashes to 0.
size_t GrColorSpaceKeyTraits::Hash(const GSharedObject<GOColorSpaceResource>& key) {
    GOColorSpaceResource* space = key.Get();
    if (!space) return 0;
    size_t hash = static_cast<uint32_t>(space->GetColorSpaceType());
    if (auto* uniform = dynamic_cast<GOUniformColorSpace*>(space))
        hash = hash * 31 + static_cast<uint32_t>(uniform->GetComponentCount());
    if (auto* special = dynamic_cast<GOSpecialColorSpace*>(space)) {
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        for (int32_t i = 0; i < names.Count(); ++i) hash = hash * 31 + names[i].Hash();
    }
    return hash;
}

bool GrColorSpaceKeyTraits::Equal(const GSharedObject<GOColorSpaceResource>& a,
                                  const GSharedObject<GOColorSpaceResource>& b) {
    // The pointer test also makes two null keys equal. After the next line both sides are
    // non-null, as the IsEqual call needs.
    if (a.Get() == b.Get()) return true;
    if (!a || !b) return false;
    // Held in a named local so that it is still in force during IsEqual. With a tolerance above 0,
    // a could equal b and b equal c without a equalling c, which a dictionary key must not allow.
    GEngineToleranceScope exact(GEngineTolerance{0.0, false});
    return a->IsEqual(b.Get());
}

GrReportGeneratorColor::GrReportGeneratorColor() = default;

GrReportGeneratorColor::~GrReportGeneratorColor() = default;

void GrReportGeneratorColor::EndRecord(const GrReportItem&) {}
void GrReportGeneratorColor::BeginItem(const GrReportItem&, int32_t) {}
void GrReportGeneratorColor::EndItem(const GrReportItem&) {}
void GrReportGeneratorColor::BeginSection(const GString&) {}
void GrReportGeneratorColor::WritePages(const GString&) {}
void GrReportGeneratorColor::WriteLine(const GString&) {}
void GrReportGeneratorColor::WriteRow(const GString&, const GString&) {}

// Falling back to WriteRow means a subclass that overrides WriteRow alone still receives the
// colorant rows. RGCShownText depends on this.
void GrReportGeneratorColor::WriteSwatchRow(const GString& label, const GString& value, GOColorSpaceResource*) {
    WriteRow(label, value);
}

namespace {

// Collects the texts a colour space's section shows.
class RGCShownText : public GrReportGeneratorColor {
public:
    // WritePages is left at the empty default on purpose of the comparison: equal spaces on
    // different pages must yield the same text, or they could not be grouped.
    void BeginSection(const GString& title) override { Add(title); }
    void WriteLine(const GString& text) override { Add(text); }
    void WriteRow(const GString& label, const GString& value) override {
        Add(label);
        Add(value);
    }
    GString text;

private:
    // The line break after each part keeps the boundaries visible: label "ab" with value "c" must
    // not give the same text as label "a" with value "bc".
    void Add(const GString& part) {
        text += part;
        text += GString("\n");
    }
};

}  // namespace

// Collecting and writing both walk the items through this function, so they meet the same item,
// record and space combinations. A record's value is either one colour space or a table of them: a
// table of three calls `use` three times with the same record index, then `endRecord` once. A
// record without a "ColorSpace" value triggers neither call, and table elements of another kind
// are skipped.
template <class UseSpace, class AfterRecord>
void GrReportGeneratorColor::ForEachColorSpace(const GrReportItem& item, UseSpace use, AfterRecord endRecord) {
    const GName spaceKey("ColorSpace");
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
        const GrValue* value = item.GetValue(i, spaceKey);
        if (!value) continue;
        if (value->GetKind() == GrValue::kTable) {
            const auto* table = static_cast<const GrValueTable*>(value);
            for (int32_t k = 0; k < table->GetCount(); ++k) {
                const GrValue* element = table->GetAt(k);
                if (element && element->GetKind() == GrValue::kColorSpace)
                    use(static_cast<const GrValueColorSpace*>(element)->GetColorSpace(), i);
            }
        } else if (value->GetKind() == GrValue::kColorSpace) {
            use(static_cast<const GrValueColorSpace*>(value)->GetColorSpace(), i);
        }
        endRecord();
    }
}

GString GrReportGeneratorColor::ShownText(GOColorSpaceResource* space) {
    RGCShownText shown;
    shown.BeginSection(LongDescription(space));
    // WriteRows calls the virtual writing operations, which land in the collector. A null space
    // has no rows to ask for, so its text is the title alone.
    if (space) static_cast<GrReportGeneratorColor&>(shown).WriteRows(space);
    return shown.text;
}

GString GrReportGeneratorColor::OccurrencePages(const Occurrence& occurrence) const {
    GString pages;
    // Entry pages count from 0 and the report from 1, so entry page 0 is shown as "1". The
    // widening to 64 bits happens before the addition, which therefore cannot overflow.
    if (!occurrence.space || !GetPageRange(occurrence.space, pages))
        pages = RGCInteger(int64_t{occurrence.item->GetEntryPage(occurrence.record)} + 1);
    return pages;
}

void GrReportGeneratorColor::CollectColorSpaces(const GTable<GrReportItem*>& items) {
    // Has to run before the grouping, because OccurrencePages below looks into the ranges stored
    // here.
    CollectPageRanges(items);
    // The occurrences shown alike, by what they show, in the order of the
    // items.
    fMergedPages.clear();
    fMergedAway.clear();
    std::map<std::string, std::vector<Occurrence>> alike;
    std::vector<std::string> order;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const GrReportItem* item = items[i];
        if (!item || item->GetCategory() != kColorInfoCategory) continue;
        ForEachColorSpace(
            *item,
            [&](GOColorSpaceResource* space, int32_t record) {
                // The key is the printed text, not the object, so values are compared as rounded:
                // gammas of 2.201 and 2.204 both print as 2.20 and do not keep two spaces apart.
                const std::string key = ShownText(space).ToStdString(GUTF8Encoding::Instance());
                std::vector<Occurrence>& list = alike[key];
                if (list.empty()) order.push_back(key);
                list.push_back(Occurrence{item, record, space});
            },
            [] {});
    }
    for (const std::string& key : order) {
        const std::vector<Occurrence>& list = alike[key];
        // A group of one needs no entry, since WriteColorSpaceInfo falls back to OccurrencePages
        // when it finds no merged text.
        if (list.size() < 2) continue;
        // The page texts are parsed back into ranges and united as a set, so a page that several
        // occurrences name appears once in the merged text.
        GRangeSet pages;
        for (const Occurrence& occurrence : list) {
            pages.AddSet(GRangeSet(OccurrencePages(occurrence)));
            if (&occurrence != &list.front()) fMergedAway.insert(occurrence);
        }
        fMergedPages[list.front()] = FormatPageSet(pages, kMergedPageRanges);
    }
}

// Reads entry 0 of each page-range item, where the space and its range text stand side by side. An
// item that lacks either value is passed over, and its space later shows its record's page.
void GrReportGeneratorColor::CollectPageRanges(const GTable<GrReportItem*>& items) {
    const GName spaceKey("ColorSpace");
    const GName rangeKey("ColorSpacePageRange");
    for (int32_t i = 0; i < items.Count(); ++i) {
        const GrReportItem* item = items[i];
        if (!item || item->GetCategory() != kColorPageRangesCategory) continue;
        int32_t status = 0;
        const GrValue* space = item->GetTypedValue(0, spaceKey, GrValue::kColorSpace, status);
        if (status != GrReportItem::kHasValue) continue;
        const GrValue* range = item->GetTypedValue(0, rangeKey, GrValue::kString, status);
        // An empty range text is accepted and stored. GetPageRange then succeeds with an empty
        // text, and the record's own page is not used in its place.
        if (status != GrReportItem::kHasValue && status != GrReportItem::kEmptyString) continue;
        GOColorSpaceResource* resource = static_cast<const GrValueColorSpace*>(space)->GetColorSpace();
        if (!resource) continue;
        fPageRanges.Set(GSharedObject<GOColorSpaceResource>(resource), static_cast<const GrValueString*>(range)->GetText());
    }
}

bool GrReportGeneratorColor::GetPageRange(GOColorSpaceResource* space, GString& out) const {
    return fPageRanges.Get(GSharedObject<GOColorSpaceResource>(space), out);
}

// EndRecord is called even when the record's spaces were all merged away, so a subclass must cope
// with an EndRecord that no section preceded.
void GrReportGeneratorColor::WriteColorInfoOfItem(const GrReportItem& item) {
    ForEachColorSpace(
        item, [&](GOColorSpaceResource* space, int32_t record) { WriteColorSpaceInfo(space, item, record); },
        [&] { EndRecord(item); });
}

void GrReportGeneratorColor::WriteColorSpaceInfo(GOColorSpaceResource* space, const GrReportItem& item,
                                                 int32_t recordIndex) {
    // The lookup compares addresses, so the item must be the same object that CollectColorSpaces
    // saw, not a copy, and the items have to stay alive between the two calls.
    const Occurrence occurrence{&item, recordIndex, space};
    // Returns before the first writing call, so a subclass sees no empty section for a merged
    // occurrence. Otherwise the order is fixed: BeginSection, BeginItem, WritePages, the rows,
    // EndItem.
    if (fMergedAway.count(occurrence)) return;
    BeginSection(LongDescription(space));
    BeginItem(item, recordIndex);
    const auto merged = fMergedPages.find(occurrence);
    WritePages(merged != fMergedPages.end() ? merged->second : OccurrencePages(occurrence));
    // A null space still gets its section, with the text for an unknown space as title and its
    // record's page.
    if (space) WriteRows(space);
    EndItem(item);
}

// The family selects the rows and the cast then confirms the class; if the two disagree, the
// section stays without rows. The null test is left to the callers, as `space` is used at once.
void GrReportGeneratorColor::WriteRows(GOColorSpaceResource* space) {
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kIndexed: {
            auto* indexed = dynamic_cast<GOIndexedSpace*>(space);
            if (!indexed) break;
            WriteRow(RGCText(kRGCBaseSpace), ShortDescription(indexed->GetBaseSpace()));
            // This is the highest valid index, not the number of colours: a palette of 256 entries
            // shows 255.
            WriteRow(RGCText(kRGCRange), RGCInteger(indexed->GetHival()));
            break;
        }
        case GOColorSpaceResource::kSeparation: {
            auto* separation = dynamic_cast<GOSeparationSpace*>(space);
            if (!separation) break;
            GBuffer name;
            separation->GetColorantName(name);
            WriteSwatchRow(RGCText(kRGCName), RGCName(name), space);
            GOColorSpaceResource* alternate = separation->GetAlternateSpace();
            WriteRow(RGCText(kRGCAlternateSpace), ShortDescription(alternate));
            // The values are those of the full tint, 1.0, and are shown just when the alternate
            // space is DeviceCMYK and the conversion succeeds. A result of 0, 0.5, 1, 0 prints as
            // "[0.00, 0.50, 1.00, 0.00]".
            double cmyk[4] = {0, 0, 0, 0};
            if (alternate && alternate->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK &&
                GOConvertTintToCMYK(separation, 1.0, cmyk[0], cmyk[1], cmyk[2], cmyk[3]))
                WriteRow(RGCText(kRGCCMYKValues), RGCList(cmyk, 4, 2));
            break;
        }
        case GOColorSpaceResource::kDeviceN: {
            auto* deviceN = dynamic_cast<GODeviceNSpace*>(space);
            if (!deviceN) break;
            GTable<GBuffer> names;
            deviceN->GetColorantNames(names);
            // For the names Cyan, None and Spot, the count row shows 2, two name rows follow, and
            // the last row reports 1 None channel.
            int32_t none = 0;
            for (int32_t i = 0; i < names.Count(); ++i)
                if (RGCIsNone(names[i])) ++none;
            WriteRow(RGCText(kRGCSeparations), RGCInteger(names.Count() - none));
            bool first = true;
            for (int32_t i = 0; i < names.Count(); ++i) {
                if (RGCIsNone(names[i])) continue;
                // The label stands on the first name row and the later ones leave it empty, so
                // they read as one list. A flag is used instead of i == 0 because the first name
                // may be a None that is skipped.
                const GString label = first ? RGCText(kRGCSeparationNames) : GString();
                first = false;
                // A colorant without a space of its own has nothing to show as a swatch, so it
                // gets a plain row.
                if (GOColorSpaceResource* colorant = deviceN->FindColorant(names[i]))
                    WriteSwatchRow(label, RGCName(names[i]), colorant);
                else
                    WriteRow(label, RGCName(names[i]));
            }
            WriteRow(RGCText(kRGCAlternateSpace), ShortDescription(deviceN->GetAlternateSpace()));
            if (none > 0) WriteRow(RGCText(kRGCNoneChannels), RGCInteger(none));
            break;
        }
        case GOColorSpaceResource::kCalRGB: {
            auto* cal = dynamic_cast<GOCalibratedRGBSpace*>(space);
            if (!cal) break;
            RGCWritePoints(*this, *cal);
            double point[3];
            cal->GetGamma(point[0], point[1], point[2]);
            WriteRow(RGCText(kRGCGamma), RGCList(point, 3, 2));
            GTable<double> matrix;
            cal->GetMatrix(matrix);
            // Starts as the identity, the PDF default for this matrix. Fewer than nine numbers
            // overwrite just the leading places, and numbers beyond the ninth are ignored.
            double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            for (int32_t i = 0; i < 9 && i < matrix.Count(); ++i) values[i] = matrix[i];
            WriteRow(RGCText(kRGCMatrix), RGCList(values, 9, 4));
            break;
        }
        case GOColorSpaceResource::kCalGray: {
            auto* cal = dynamic_cast<GOCalibratedGraySpace*>(space);
            if (!cal) break;
            RGCWritePoints(*this, *cal);
            WriteRow(RGCText(kRGCGamma), RGCNumber(cal->GetGamma(), 2));
            break;
        }
        case GOColorSpaceResource::kLab: {
            auto* lab = dynamic_cast<GOLabSpace*>(space);
            if (!lab) break;
            RGCWritePoints(*this, *lab);
            GTable<GORange> ranges;
            lab->GetRanges(ranges);
            // L* runs from 0 to 100 by definition, so the loop starts at 1 and leaves the first
            // pair alone. Range 1 (a*) fills places 2 and 3, range 2 (b*) fills 4 and 5; a missing
            // range keeps the PDF default of -100 to 100.
            double values[6] = {0, 100, -100, 100, -100, 100};
            for (int32_t i = 1; i < 3 && i < ranges.Count(); ++i) {
                values[2 * i] = ranges[i].min;
                values[2 * i + 1] = ranges[i].max;
            }
            WriteRow(RGCText(kRGCRange), RGCList(values, 6, 2));
            break;
        }
        case GOColorSpaceResource::kICCBased: {
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            if (!icc) break;
            GTable<GORange> ranges;
            icc->GetRanges(ranges);
            // Flattens the ranges into min, max pairs: three components from 0 to 1 print as
            // "[0.00, 1.00, 0.00, 1.00, 0.00, 1.00]".
            GTable<double> values;
            for (int32_t i = 0; i < ranges.Count(); ++i) {
                values.Append(ranges[i].min);
                values.Append(ranges[i].max);
            }
            // An empty table has no element 0 whose address could be taken, hence the null
            // pointer; the row then shows "[]".
            WriteRow(RGCText(kRGCRange), RGCList(values.Count() > 0 ? &values[0] : nullptr, values.Count(), 2));
            GString name, spaceName;
            // Both texts are read before either row is written. If the description is read but the
            // space name throws, the flag goes back to false and the section shows the one line
            // for an invalid profile instead of half the data. The exception ends here, so a
            // damaged profile does not stop the report.
            bool readable = false;
            try {
                GICCProfileReader reader(icc->GetProfileStream(), true);
                if (reader.IsValid()) {
                    readable = true;
                    reader.GetDescription(name);
                    spaceName = RGCProfileSpaceName(reader);
                }
            } catch (const GException&) {
                readable = false;
            }
            if (readable) {
                WriteRow(RGCText(kRGCICCName), name);
                WriteRow(RGCText(kRGCICCSpace), spaceName);
            } else {
                WriteLine(RGCText(kRGCInvalidICCSpace));
            }
            break;
        }
        case GOColorSpaceResource::kShadingPattern:
            WriteRow(RGCText(kRGCPatternType), RGCText(kRGCSmoothShading));
            WriteRow(RGCText(kRGCBaseSpace), ShortDescription(space->GetBaseSpace()));
            break;
        // A coloured tile sets its colours in its own content, so no base space is named. An
        // uncoloured one is painted in a colour of its base space, which is why that case adds the
        // row.
        case GOColorSpaceResource::kTilingPattern:
            WriteRow(RGCText(kRGCPatternType), RGCText(kRGCColoredTile));
            break;
        case GOColorSpaceResource::kUncoloredTilingPattern:
            WriteRow(RGCText(kRGCPatternType), RGCText(kRGCUncoloredTile));
            WriteRow(RGCText(kRGCBaseSpace), ShortDescription(space->GetBaseSpace()));
            break;
        // The device families and kPatternWithBase also end here: their section consists of the
        // title and the pages.
        default:
            break;
    }
}

GString GrReportGeneratorColor::LongDescription(GOColorSpaceResource* space) { return RGCDescription(space, true); }

GString GrReportGeneratorColor::ShortDescription(GOColorSpaceResource* space) { return RGCDescription(space, false); }
