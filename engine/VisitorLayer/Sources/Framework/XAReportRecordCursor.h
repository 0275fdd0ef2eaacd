#pragma once
// The reader of one record of the older report records: a dictionary whose
// fields lie under the base-62 texts of their numbers (least significant
// digit first: 8 is "8", 61 is "z", 62 is "01"). A reader answers false, and
// leaves its output alone, when the field is absent; a field of another
// form raises the object layer's wrong-type exception. The structured
// readers (page ranges, area, OPI information) answer false for a value
// whose tag or length is not theirs: records come from files.
#include <climits>
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GName.h"
#include "GRangeSet.h"
#include "GTable.h"

class GAArray;
class GString;

// Pages of a record: ranges added from a first page and a signed count.
typedef GRangeSet PageRangeSet;

// A stored area: four integers (the first is the 0-based page) and a
// rectangle x0, y0, x1, y1.
struct XAReportArea {
    int32_t numbers[4] = {0, 0, 0, 0};
    double rect[4] = {0, 0, 0, 0};
};

// The OPI information of a record, in the order its writer stores it.
struct XAReportOPIInfo {
    int32_t versions = 0;
    int32_t cropRect13[4] = {0, 0, 0, 0};
    double cropFixed[4] = {0, 0, 0, 0};
    double color[4] = {0, 0, 0, 0};
    GBuffer colorName;
    int32_t colorType = 0;
    double tint = 0;
    GBuffer comments;
    int32_t samplesPerPixel = 0;
    int32_t bitsPerSample = 0;
    bool overprint13 = false;
    double position[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double resolution[2] = {0, 0};
    int32_t size[2] = {0, 0};
    int32_t transparency = 0;
    GBuffer file13;
    double size20[2] = {0, 0};
    double cropRect20[4] = {0, 0, 0, 0};
    int32_t includedImageDimensions[2] = {0, 0};
    int32_t includedImageQuality = 0;
    int32_t inks = 0;
    GBuffer mainImage;
    bool overprint20 = false;
    GBuffer file20;
    bool automaticPictureReplacement = false;
};

class XAReportRecordCursor {
public:
    XAReportRecordCursor() = default;
    virtual ~XAReportRecordCursor();

    // The record read from now on (an empty handle reads as a record without fields).
    void SetRecord(const GADict& record, const GADoc& doc);
    const GADict& GetRecord() const { return fRecord; }
    const GADoc& GetDoc() const { return fDoc; }

    bool GetLong(int32_t field, int32_t& out) const;
    bool GetReal(int32_t field, double& out) const;
    bool GetBool(int32_t field, bool& out) const;
    bool GetText(int32_t field, GString& out) const;
    // A name whose text is a number in base 62.
    bool GetCode(int32_t field, int32_t& out) const;
    bool GetBytes(int32_t field, GBuffer& out) const;

    // Whether the field holds a boolean; an integer number.
    bool IsBoolean(int32_t field) const;
    bool IsInteger(int32_t field) const;

    // Clears the set, then adds the (first, count) pairs of a page-range
    // value (tag "0"); a trailing unpaired element is ignored.
    bool GetPageRanges(int32_t field, PageRangeSet& out) const;
    // An area value: exactly 9 elements, tag "1", four integers, four numbers.
    bool IsArea(int32_t field) const;
    bool GetArea(int32_t field, XAReportArea& out) const;
    // An OPI value: tag "3" and its 25 elements (an inner array of another
    // length answers false too).
    bool GetOPIInfo(int32_t field, XAReportOPIInfo& out) const;
    // Append every element of an array value at the end of the table.
    bool GetLongList(int32_t field, GTable<int32_t>& out) const;
    bool GetRealList(int32_t field, GTable<double>& out) const;
    bool GetBytesList(int32_t field, GTable<GBuffer>& out) const;

    // What DecodeKey answers for a text whose value does not fit 32 bits.
    static constexpr int32_t kRefusedKey = INT32_MIN;

    // The key text of a number, and the number of a key text (characters
    // other than digits and capitals count as their code minus 61; an empty
    // text is 0). A negative number is written as its 32-bit pattern and
    // read back as the number; kRefusedKey is no number's key.
    static GBuffer EncodeKey(int32_t number);
    static int32_t DecodeKey(const GBuffer& text);

private:
    bool Has(const GName& key) const;
    // The field's array when the field is present (wrong-type exception for
    // another form).
    bool GetArrayField(int32_t field, GAArray& out) const;
    // Whether the array's first element is the name of the tag.
    static bool HasTag(const GAArray& array, const char* tag);

    GADict fRecord;
    GADoc fDoc;
};
