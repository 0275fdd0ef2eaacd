#pragma once
// The reader of one record of the older report records: a dictionary whose
// fields lie under the base-62 texts of their numbers (least significant
// digit first: 8 is "8", 61 is "z", 62 is "01"). A reader answers false, and
// leaves its output alone, when the field is absent; a field of another
// form raises the object layer's wrong-type exception.
#include <climits>
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"

class GBuffer;
class GString;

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

    GADict fRecord;
    GADoc fDoc;
};
