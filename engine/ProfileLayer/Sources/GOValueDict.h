#pragma once
// Typed values under keys inside one PDF dictionary of a stored file: the
// stored form of every action's identity and settings and of an action
// list's own properties. The value dictionary does not own the dictionary;
// it makes every new value object in the dictionary's document.
//
// What a getter leaves in its output when the key is absent or holds another
// type is part of the stored format (settings written by one version of an
// action are read by another): see each getter.
#include <cstdint>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GDate;
class GName;
class GRangeSet;
class GString;

class GOValueDict {
public:
    // Unbound: it must be given a dictionary (SetDict) before use.
    explicit GOValueDict(bool compactKeys = false, bool textValues = false);
    explicit GOValueDict(const GADict& dict, bool compactKeys = false, bool textValues = false);

    // Refers to another dictionary and its document; the flags stay.
    void SetDict(const GADict& dict);
    const GADict& GetDict() const { return fDict; }
    const GADoc& GetDoc() const { return fDoc; }
    bool IsBound() const { return fDict.IsValid(); }
    bool HasCompactKeys() const { return fCompactKeys; }
    bool HasTextValues() const { return fTextValues; }

    // The name under which an integer key is stored: its decimal text, or
    // with compact keys its base-62 digits, least significant first.
    static void KeyText(int32_t key, bool compact, GBuffer& out);
    GName KeyName(int32_t key) const;

    bool Has(int32_t key) const;
    bool Has(const GName& key) const;
    void Remove(int32_t key);
    void Remove(const GName& key);

    // True when the stored object is not the PDF null.
    bool GetObject(int32_t key, GAObject& out) const;
    bool GetObject(const GName& key, GAObject& out) const;
    void PutObject(int32_t key, const GAObject& value);
    void PutObject(const GName& key, const GAObject& value);

    // A failed read sets the output to false.
    bool GetBool(int32_t key, bool& out) const;
    bool GetBool(const GName& key, bool& out) const;
    void PutBool(int32_t key, bool value);
    void PutBool(const GName& key, bool value);

    // A real is truncated; a failed read sets 0.
    bool GetLong(int32_t key, int32_t& out) const;
    void PutLong(int32_t key, int32_t value);

    // A failed read sets 0.0.
    bool GetDouble(int32_t key, double& out) const;
    void PutDouble(int32_t key, double value);

    // A string's raw bytes or a name's text; a failed read leaves the output.
    // Stored as a string with asString, else as a name.
    bool GetBytes(int32_t key, GBuffer& out) const;
    bool GetBytes(const GName& key, GBuffer& out) const;
    void PutBytes(int32_t key, const GBuffer& value, bool asString);
    void PutBytes(const GName& key, const GBuffer& value, bool asString);

    // A string's decoded text or a name's ASCII text; a failed read empties.
    bool GetString(int32_t key, GString& out) const;
    bool GetString(const GName& key, GString& out) const;
    void PutString(int32_t key, const GString& value);
    void PutString(const GName& key, const GString& value);

    // Stored as an indirect array. A read of anything but an array leaves the
    // output; an array is read up to its first element that is no number
    // (then false, the elements before it kept).
    bool GetLongTable(int32_t key, GTable<int32_t>& out) const;
    void PutLongTable(int32_t key, const GTable<int32_t>& value);

    // Exactly 4, 6 or 2 numbers; else the zero rectangle, the identity
    // matrix or the origin, and false.
    bool GetRect(int32_t key, GRectBase<double>& out) const;
    void PutRect(int32_t key, const GRectBase<double>& value);
    bool GetMatrix(int32_t key, GMatrixBase<double>& out) const;
    void PutMatrix(int32_t key, const GMatrixBase<double>& value);
    bool GetPoint(int32_t key, GPointBase<double>& out) const;
    void PutPoint(int32_t key, const GPointBase<double>& value);

    // The range list's text ("1,3-5,7-"); a failed read leaves the output.
    bool GetRange(int32_t key, GRangeSet& out) const;
    void PutRange(int32_t key, const GRangeSet& value);

    // A PDF date text; name keys only.
    bool GetDate(const GName& key, GDate& out) const;
    void PutDate(const GName& key, const GDate& value);

private:
    void Fetch(const GName& key, GAObject& out) const;
    void Store(const GName& key, const GAObject& value);
    GAObject MakeTextString(const GBuffer& bytes) const;

    int32_t FetchNumber(int32_t key, GANumber& number, std::string& text) const;
    void StoreNumber(int32_t key, double value, const GBuffer& text);
    bool ReadBool(const GName& key, bool& out) const;
    bool ReadBytes(const GName& key, GBuffer& out) const;
    bool ReadString(const GName& key, GString& out) const;
    bool ReadNumbers(const GName& key, double* out, int32_t count) const;
    void WriteBool(const GName& key, bool value);
    void WriteBytes(const GName& key, const GBuffer& value, bool asString);
    void WriteString(const GName& key, const GString& value);
    void WriteNumbers(const GName& key, const double* values, int32_t count, const char* format);

    GADict fDict;
    GADoc fDoc;
    bool fCompactKeys;
    bool fTextValues;
};
