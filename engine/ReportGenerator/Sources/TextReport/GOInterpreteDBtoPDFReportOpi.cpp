// The OPI rows of the text report: one block of label and value rows per
// object that carries OPI comments of version 1.3, 2.0 or both.
#include <cmath>
#include <type_traits>

#include "GAValueUtilities.h"
#include "GASCIIEncoding.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GText2BinStream.h"
#include "XAReportRecordCursor.h"

namespace {

// Writes the OPI information of one object as rows of the section kSectionOpi. AddOPILine starts
// with the page and type rows, then writes the 1.3 group, the 2.0 group or both, as the record's
// version value says. Optional values are held as zeros, -1 or empty text when they are absent,
// and their rows are then left out. Most rows are a label and a text passed to WriteCellPair; the
// colour goes through WriteOpiColorRow, which puts bytes into the section's writer itself.
constexpr int32_t kOpiPage = 306006;
constexpr int32_t kOpiType = 306005;
constexpr int32_t kOpiFile = 306007;
constexpr int32_t kOpiCropRect = 306008;
constexpr int32_t kOpiCropFixed = 306009;
constexpr int32_t kOpiPosition = 306010;
constexpr int32_t kOpiColor = 306011;
constexpr int32_t kOpiColorType = 306012;
constexpr int32_t kOpiTint = 306013;
constexpr int32_t kOpiComments = 306014;
constexpr int32_t kOpiImageType = 306015;
constexpr int32_t kOpiOverprint = 306016;
constexpr int32_t kOpiResolution = 306017;
constexpr int32_t kOpiSize = 306018;
constexpr int32_t kOpiTransparency = 306019;
constexpr int32_t kOpiIncludedDimensions = 306020;
constexpr int32_t kOpiIncludedQuality = 306021;
constexpr int32_t kOpiInks = 306022;
constexpr int32_t kOpiMainImage = 306023;
// Texts of the colour type and the inks: the base plus the stored value.
constexpr int32_t kOpiColorTypeBase = 306023;
// A stored 1 gives 306027. Colour types 1 to 3 give 306024 to 306026, so a fourth would run into
// the ink texts.
constexpr int32_t kOpiInksBase = 306026;
// The version value is added: 1, 2 and 3 give 300519 to 300521, just below kOpiTrue.
constexpr int32_t kOpiKindBase = 300518;
constexpr int32_t kOpiApr = 300546;
constexpr int32_t kOpiTrue = 300522;
constexpr int32_t kOpiFalse = 300523;

GString OpiText(int32_t id) { return GStringTable::GetString(id); }
GString OpiBool(bool value) { return OpiText(value ? kOpiTrue : kOpiFalse); }

GString OpiDecoded(const GBuffer& bytes) {
    GString text;
    DecodePDFTextString(bytes, text);
    return text;
}

// "[a b ...]" of numbers; reals with two decimals at most.
template <class T>
GString OpiBracketed(const T* values, int32_t count) {
    GString text("[");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text.Append(GString(" "));
        // Both branches are compiled for either kind of T, so the casts pick the GString
        // constructor. The integers {3, 8} give "[3 8]"; a count of 0 gives "[]".
        text.Append(std::is_integral<T>::value ? GString(static_cast<int32_t>(values[i]))
                                               : GString(static_cast<double>(values[i]), 2));
    }
    text.Append(GString("]"));
    return text;
}

// Compares exactly, without a tolerance. A value really stored as all zeros can't be told from an
// absent one, so callers lose its row too.
template <class T>
bool OpiAnyNonZero(const T* values, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (values[i] != 0) return true;
    }
    return false;
}

}  // namespace

// A version value of 1 selects the 1.3 group, 2 the 2.0 group and 3 both; with any other value
// only the page and type rows are written.
void GOInterpreteDBtoPDFReport::AddOPILine(const XAReportOPIInfo& info, int32_t kind, int32_t page,
                                           const Box& box) {
    const int32_t s = kSectionOpi;
    {
        GString row;
        AppendCell(row, OpiText(kOpiPage));
        AppendCell(row, GString(page));
        AppendObjectLinkCell(row, kind, page, box);
        WriteRow(s, row);
    }
    const int32_t versions = info.versions;
    // Automatic picture replacement takes the place of the version text only; the groups below
    // still go by the version value.
    WriteCellPair(s, OpiText(kOpiType),
                  info.automaticPictureReplacement ? OpiText(kOpiApr) : OpiText(kOpiKindBase + versions));

    if (versions == 1 || versions == 3) {
        WriteCellPair(s, OpiText(kOpiFile), OpiDecoded(info.file13));
        // Written even when all four values are zero, unlike the 2.0 crop rectangle below.
        WriteCellPair(s, OpiText(kOpiCropRect), OpiBracketed(info.cropRect13, 4));
        if (OpiAnyNonZero(info.cropFixed, 4)) WriteCellPair(s, OpiText(kOpiCropFixed), OpiBracketed(info.cropFixed, 4));
        {
            GString position("[");
            // Four points lie flat in eight values, x before y: point 2 is read from indexes 4 and
            // 5.
            for (int32_t i = 0; i < 4; ++i) {
                if (i > 0) position.Append(GString(" "));
                position.Append(GString("("));
                position.Append(GString(info.position[2 * i], 2));
                position.Append(GString(", "));
                position.Append(GString(info.position[2 * i + 1], 2));
                position.Append(GString(")"));
            }
            position.Append(GString("]"));
            WriteCellPair(s, OpiText(kOpiPosition), position);
        }
        if (!info.colorName.IsEmpty()) WriteOpiColorRow(info);
        // Type 0 has to be skipped: the base alone is also the id of kOpiMainImage, so the row
        // would show that label as its value.
        if (info.colorType != 0) WriteCellPair(s, OpiText(kOpiColorType), OpiText(kOpiColorTypeBase + info.colorType));
        // A tint of -1 means none, within 0.001 for rounding. A tint of 0 is a real value and gets
        // its row.
        if (std::fabs(info.tint + 1.0) > 0.001) WriteCellPair(s, OpiText(kOpiTint), GString(info.tint, 2));
        if (!info.comments.IsEmpty()) WriteCellPair(s, OpiText(kOpiComments), OpiDecoded(info.comments));
        // The pair is shown only when both halves are present; one alone gives no row.
        if (info.samplesPerPixel != -1 && info.bitsPerSample != -1) {
            const int32_t imageType[2] = {info.samplesPerPixel, info.bitsPerSample};
            WriteCellPair(s, OpiText(kOpiImageType), OpiBracketed(imageType, 2));
        }
        WriteCellPair(s, OpiText(kOpiOverprint), OpiBool(info.overprint13));
        // The record keeps an absent resolution as zeros.
        if (OpiAnyNonZero(info.resolution, 2)) {
            WriteCellPair(s, OpiText(kOpiResolution), OpiBracketed(info.resolution, 2));
        }
        if (OpiAnyNonZero(info.size, 2)) WriteCellPair(s, OpiText(kOpiSize), OpiBracketed(info.size, 2));
        // Three states: -1 is absent and gives no row, 0 reads as false, 1 and above as true.
        if (info.transparency != -1) WriteCellPair(s, OpiText(kOpiTransparency), OpiBool(info.transparency >= 1));
    }

    if (versions == 2 || versions == 3) {
        // With both versions present the two groups share label texts such as file and size, so
        // the 2.0 rows are marked to tell them apart.
        const GString suffix(versions == 3 ? "(2.0)" : "");
        auto label = [&suffix](int32_t id) {
            GString text = OpiText(id);
            text.Append(GString(" "));
            text.Append(suffix);
            return text;
        };
        WriteCellPair(s, label(kOpiFile), OpiDecoded(info.file20));
        if (OpiAnyNonZero(info.size20, 2)) WriteCellPair(s, label(kOpiSize), OpiBracketed(info.size20, 2));
        if (OpiAnyNonZero(info.cropRect20, 4)) WriteCellPair(s, label(kOpiCropRect), OpiBracketed(info.cropRect20, 4));
        if (OpiAnyNonZero(info.includedImageDimensions, 2)) {
            WriteCellPair(s, label(kOpiIncludedDimensions), OpiBracketed(info.includedImageDimensions, 2));
        }
        // Only -1 means absent here, so a quality of 0 is still written.
        if (info.includedImageQuality != -1) {
            WriteCellPair(s, label(kOpiIncludedQuality), GString(info.includedImageQuality));
        }
        if (info.inks != 0) WriteCellPair(s, label(kOpiInks), OpiText(kOpiInksBase + info.inks));
        WriteCellPair(s, label(kOpiOverprint), OpiBool(info.overprint20));
        if (!info.mainImage.IsEmpty()) {
            WriteCellPair(s, label(kOpiMainImage), GString(info.mainImage, GASCIIEncoding::Instance()));
        }
    }
    fEmptyMarks[s] = 0;
}

// The colour name is appended as its stored bytes, not decoded as the file name and comments are,
// so the value is built in a GBuffer instead of going through WriteCellPair.
void GOInterpreteDBtoPDFReport::WriteOpiColorRow(const XAReportOPIInfo& info) {
    GText2BinStream* writer = fWriters[kSectionOpi].get();
    if (!writer) return;
    GBuffer text("[");
    for (int32_t i = 0; i < 4; ++i) {
        text.Append(GString(info.color[i], 2).Converted(GPlatformEncoding::Default()));
        // The space after the fourth number also separates it from the name, as in "[0 1 1 0
        // Spot]".
        text.Append(" ");
    }
    text.Append(info.colorName);
    text.Append("]");
    GString digits;
    // Counts the bytes of the bracketed text alone, without the two leading bytes, the digits or
    // the padding. For a text of 14 bytes and three digits the cell has 2 + 3 + 14 = 19 bytes, and
    // a zero byte makes it 20.
    digits.SetInt(text.Length(), 3);
    GBuffer cell;
    cell.AppendByte(0xFE);
    cell.AppendByte(0xFF);
    cell.Append(digits.Converted(GASCIIEncoding::Instance()));
    cell.Append(text);
    // The cell fills whole 16-bit units of the file.
    if (cell.Length() % 2 != 0) cell.AppendByte(0);

    GString label;
    AppendCell(label, OpiText(kOpiColor));
    // Opens the quotes that the string after the cell closes, so these three writes must stay in
    // this order.
    label.Append(GString("\""));
    writer->WriteString(label);
    writer->Write(cell);
    writer->WriteString(GString("\"\t"));
    writer->WriteLineEnd();
    fEmptyMarks[kSectionOpi] = 0;
}
