#include "GOValueDict.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GName.h"
#include "GRangeSet.h"
#include "GString.h"

namespace {

const char kValueDictDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool ValueDictIsString(const GAObject& object) { return object.IsValid() && object.GetType() == kGAString; }
bool ValueDictIsNumber(const GAObject& object) { return object.IsValid() && object.GetType() == kGANumber; }

// The bytes of a stored string as a C string for the C library's readers.
std::string ValueDictAscii(const GAString& string) {
    GString text;
    string.GetText(text);
    return text.ToStdString(GASCIIEncoding::Instance());
}

// Numbers separated by blanks; those missing at the end are 0.
void ValueDictParseNumbers(const std::string& text, double* out, int32_t count) {
    const char* p = text.c_str();
    for (int32_t i = 0; i < count; ++i) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            out[i] = 0;
        } else {
            out[i] = v;
            p = end;
        }
    }
}

}  // namespace

GOValueDict::GOValueDict(bool compactKeys, bool textValues) : fCompactKeys(compactKeys), fTextValues(textValues) {}

GOValueDict::GOValueDict(const GADict& dict, bool compactKeys, bool textValues)
    : fCompactKeys(compactKeys), fTextValues(textValues) {
    SetDict(dict);
}

void GOValueDict::SetDict(const GADict& dict) {
    fDict = dict;
    fDoc = dict.IsValid() ? dict.GetDoc() : GADoc();
}

void GOValueDict::KeyText(int32_t key, bool compact, GBuffer& out) {
    // Built in the caller's buffer: no scratch text is shared between
    // value dictionaries, so keys may be formed on any thread.
    if (!compact) {
        out = GBuffer(key);
        return;
    }
    out = GBuffer();
    // Base 62 of the key's 32 bits, least significant digit first.
    uint32_t rest = static_cast<uint32_t>(key);
    do {
        out.AppendByte(static_cast<uint8_t>(kValueDictDigits[rest % 62]));
        rest /= 62;
    } while (rest != 0);
}

GName GOValueDict::KeyName(int32_t key) const {
    GBuffer text;
    KeyText(key, fCompactKeys, text);
    return GName(text);
}

void GOValueDict::Fetch(const GName& key, GAObject& out) const { fDict.Get(out, key); }

void GOValueDict::Store(const GName& key, const GAObject& value) { fDict.Put(key, value); }

GAObject GOValueDict::MakeTextString(const GBuffer& bytes) const { return GAString(fDoc, bytes, kGADirect); }

bool GOValueDict::Has(int32_t key) const { return Has(KeyName(key)); }
bool GOValueDict::Has(const GName& key) const { return fDict.Has(key); }
void GOValueDict::Remove(int32_t key) { Remove(KeyName(key)); }
void GOValueDict::Remove(const GName& key) { fDict.Remove(key); }

bool GOValueDict::GetObject(int32_t key, GAObject& out) const { return GetObject(KeyName(key), out); }

bool GOValueDict::GetObject(const GName& key, GAObject& out) const {
    Fetch(key, out);
    return out.IsValid() && out.GetType() != kGANull;
}

void GOValueDict::PutObject(int32_t key, const GAObject& value) { Store(KeyName(key), value); }
void GOValueDict::PutObject(const GName& key, const GAObject& value) { Store(key, value); }

// --- booleans ---------------------------------------------------------------

bool GOValueDict::ReadBool(const GName& key, bool& out) const {
    GAObject value;
    Fetch(key, value);
    if (fTextValues) {
        if (!ValueDictIsString(value)) return false;
        GBuffer bytes;
        GAString(value).GetBytes(bytes);
        out = bytes == GBuffer("1");
        return true;
    }
    if (!value.IsValid() || value.GetType() != kGABool) {
        out = false;
        return false;
    }
    out = GABool(value).GetValue();
    return true;
}

void GOValueDict::WriteBool(const GName& key, bool value) {
    if (fTextValues) {
        Store(key, MakeTextString(GBuffer(value ? "1" : "0")));
    } else {
        Store(key, GABool(fDoc, value, kGADirect));
    }
}

bool GOValueDict::GetBool(int32_t key, bool& out) const { return ReadBool(KeyName(key), out); }
bool GOValueDict::GetBool(const GName& key, bool& out) const { return ReadBool(key, out); }
void GOValueDict::PutBool(int32_t key, bool value) { WriteBool(KeyName(key), value); }
void GOValueDict::PutBool(const GName& key, bool value) { WriteBool(key, value); }

// --- numbers ----------------------------------------------------------------

// 1 with the number object, 2 with the string's text (text values), 0 for
// anything else.
int32_t GOValueDict::FetchNumber(int32_t key, GANumber& number, std::string& text) const {
    GAObject value;
    Fetch(KeyName(key), value);
    if (fTextValues) {
        if (!ValueDictIsString(value)) return 0;
        text = ValueDictAscii(GAString(value));
        return 2;
    }
    if (!ValueDictIsNumber(value)) return 0;
    number = GANumber(value);
    return 1;
}

void GOValueDict::StoreNumber(int32_t key, double value, const GBuffer& text) {
    if (fTextValues) {
        Store(KeyName(key), MakeTextString(text));
    } else {
        Store(KeyName(key), GANumber(fDoc, value, kGADirect));
    }
}

bool GOValueDict::GetLong(int32_t key, int32_t& out) const {
    GANumber number;
    std::string text;
    switch (FetchNumber(key, number, text)) {
        case 1:
            out = number.GetLong();
            return true;
        case 2:
            out = static_cast<int32_t>(std::atol(text.c_str()));
            return true;
        default:
            // A text value leaves the output; a typed one resets it.
            if (!fTextValues) out = 0;
            return false;
    }
}

void GOValueDict::PutLong(int32_t key, int32_t value) { StoreNumber(key, static_cast<double>(value), GBuffer(value)); }

bool GOValueDict::GetDouble(int32_t key, double& out) const {
    GANumber number;
    std::string text;
    switch (FetchNumber(key, number, text)) {
        case 1:
            out = number.GetValue();
            return true;
        case 2:
            out = std::strtod(text.c_str(), nullptr);
            return true;
        default:
            if (!fTextValues) out = 0.0;
            return false;
    }
}

void GOValueDict::PutDouble(int32_t key, double value) { StoreNumber(key, value, GBuffer(value)); }

// --- bytes and texts ----------------------------------------------------------

bool GOValueDict::ReadBytes(const GName& key, GBuffer& out) const {
    GAObject value;
    Fetch(key, value);
    if (ValueDictIsString(value)) {
        GAString(value).GetBytes(out);
        return true;
    }
    if (!fTextValues && value.IsValid() && value.GetType() == kGAName) {
        GAName(value).GetString(out);
        return true;
    }
    return false;
}

void GOValueDict::WriteBytes(const GName& key, const GBuffer& value, bool asString) {
    if (asString || fTextValues) {
        Store(key, GAString(fDoc, value, kGADirect));
    } else {
        Store(key, GAName(fDoc, value, kGADirect));
    }
}

bool GOValueDict::GetBytes(int32_t key, GBuffer& out) const { return ReadBytes(KeyName(key), out); }
bool GOValueDict::GetBytes(const GName& key, GBuffer& out) const { return ReadBytes(key, out); }
void GOValueDict::PutBytes(int32_t key, const GBuffer& value, bool asString) {
    WriteBytes(KeyName(key), value, asString);
}
void GOValueDict::PutBytes(const GName& key, const GBuffer& value, bool asString) { WriteBytes(key, value, asString); }

bool GOValueDict::ReadString(const GName& key, GString& out) const {
    GAObject value;
    Fetch(key, value);
    if (ValueDictIsString(value)) {
        GAString(value).GetText(out);
        return true;
    }
    if (!fTextValues && value.IsValid() && value.GetType() == kGAName) {
        GBuffer bytes;
        GAName(value).GetString(bytes);
        out = GString(bytes, GASCIIEncoding::Instance());
        return true;
    }
    out = GString();
    return false;
}

void GOValueDict::WriteString(const GName& key, const GString& value) { Store(key, GAString(fDoc, value, kGADirect)); }

bool GOValueDict::GetString(int32_t key, GString& out) const { return ReadString(KeyName(key), out); }
bool GOValueDict::GetString(const GName& key, GString& out) const { return ReadString(key, out); }
void GOValueDict::PutString(int32_t key, const GString& value) { WriteString(KeyName(key), value); }
void GOValueDict::PutString(const GName& key, const GString& value) { WriteString(key, value); }

// --- tables -------------------------------------------------------------------

bool GOValueDict::GetLongTable(int32_t key, GTable<int32_t>& out) const {
    if (fTextValues) return false;
    GAObject value;
    Fetch(KeyName(key), value);
    if (!value.IsValid() || value.GetType() != kGAArray) return false;
    const GAArray array(value);
    out.RemoveAll();
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        array.Get(element, i);
        if (!ValueDictIsNumber(element)) return false;
        out.Append(GANumber(element).GetLong());
    }
    return true;
}

void GOValueDict::PutLongTable(int32_t key, const GTable<int32_t>& value) {
    if (fTextValues) return;
    const GAArray array(fDoc, kGAIndirect);
    for (int32_t i = 0; i < value.Count(); ++i) array.Append(GANumber(fDoc, static_cast<double>(value[i]), kGADirect));
    Store(KeyName(key), array);
}

// --- rectangles, matrices, points ------------------------------------------

bool GOValueDict::ReadNumbers(const GName& key, double* out, int32_t count) const {
    GAObject value;
    Fetch(key, value);
    if (!value.IsValid() || value.GetType() != kGAArray) return false;
    const GAArray array(value);
    if (array.GetCount() != count) return false;
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        array.Get(element, i);
        if (!ValueDictIsNumber(element)) return false;
        out[i] = GANumber(element).GetValue();
    }
    return true;
}

void GOValueDict::WriteNumbers(const GName& key, const double* values, int32_t count, const char* format) {
    if (!fTextValues) {
        const GAArray array(fDoc, kGADirect);
        for (int32_t i = 0; i < count; ++i) array.Append(GANumber(fDoc, values[i], kGADirect));
        Store(key, array);
        return;
    }
    GBuffer text;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text.AppendByte(' ');
        text.Append(GBuffer(values[i], format));
    }
    Store(key, MakeTextString(text));
}

bool GOValueDict::GetRect(int32_t key, GRectBase<double>& out) const {
    const GName name = KeyName(key);
    if (fTextValues) {
        GAObject value;
        Fetch(name, value);
        if (!ValueDictIsString(value)) {
            out = GRectBase<double>();
            return false;
        }
        // Four parts at single spaces, the open ends by word.
        const std::string text = ValueDictAscii(GAString(value));
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t space = text.find(' ', start);
            parts.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
            if (space == std::string::npos) break;
            start = space + 1;
        }
        if (parts.size() != 4) {
            out = GRectBase<double>();
            return true;
        }
        const double inf = std::numeric_limits<double>::infinity();
        double v[4];
        for (int32_t i = 0; i < 4; ++i) {
            if (i < 2 && parts[i] == "NegInf") {
                v[i] = -inf;
            } else if (i >= 2 && parts[i] == "PosInf") {
                v[i] = inf;
            } else {
                v[i] = std::strtod(parts[i].c_str(), nullptr);
            }
        }
        out = GRectBase<double>(v[0], v[1], v[2], v[3]);
        return true;
    }
    double v[4];
    if (!ReadNumbers(name, v, 4)) {
        out = GRectBase<double>();
        return false;
    }
    out = GRectBase<double>(v[0], v[1], v[2], v[3]);
    return true;
}

void GOValueDict::PutRect(int32_t key, const GRectBase<double>& value) {
    const double v[4] = {value.left, value.bottom, value.right, value.top};
    if (!fTextValues) {
        WriteNumbers(KeyName(key), v, 4, "%.15g");
        return;
    }
    GBuffer text;
    for (int32_t i = 0; i < 4; ++i) {
        if (i > 0) text.AppendByte(' ');
        if (i < 2 && v[i] == -std::numeric_limits<double>::infinity()) {
            text.Append("NegInf");
        } else if (i >= 2 && v[i] == std::numeric_limits<double>::infinity()) {
            text.Append("PosInf");
        } else {
            text.Append(GBuffer(v[i], "%.15g"));
        }
    }
    Store(KeyName(key), MakeTextString(text));
}

bool GOValueDict::GetMatrix(int32_t key, GMatrixBase<double>& out) const {
    const GName name = KeyName(key);
    double v[6];
    if (fTextValues) {
        GAObject value;
        Fetch(name, value);
        if (!ValueDictIsString(value)) {
            out = GMatrixBase<double>();
            return false;
        }
        const std::string text = ValueDictAscii(GAString(value));
        if (text.empty()) {
            out = GMatrixBase<double>();
            return true;
        }
        ValueDictParseNumbers(text, v, 6);
    } else if (!ReadNumbers(name, v, 6)) {
        out = GMatrixBase<double>();
        return false;
    }
    out = GMatrixBase<double>(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

void GOValueDict::PutMatrix(int32_t key, const GMatrixBase<double>& value) {
    const double v[6] = {value.a, value.b, value.c, value.d, value.e, value.f};
    WriteNumbers(KeyName(key), v, 6, "%.15g");
}

bool GOValueDict::GetPoint(int32_t key, GPointBase<double>& out) const {
    const GName name = KeyName(key);
    double v[2];
    if (fTextValues) {
        GAObject value;
        Fetch(name, value);
        if (!ValueDictIsString(value)) {
            out = GPointBase<double>();
            return false;
        }
        ValueDictParseNumbers(ValueDictAscii(GAString(value)), v, 2);
    } else if (!ReadNumbers(name, v, 2)) {
        out = GPointBase<double>();
        return false;
    }
    out = GPointBase<double>(v[0], v[1]);
    return true;
}

void GOValueDict::PutPoint(int32_t key, const GPointBase<double>& value) {
    const double v[2] = {value.x, value.y};
    WriteNumbers(KeyName(key), v, 2, "%.15g");
}

// --- ranges and dates -------------------------------------------------------

bool GOValueDict::GetRange(int32_t key, GRangeSet& out) const {
    GString text;
    if (!ReadString(KeyName(key), text)) return false;
    GRangeSet parsed;
    if (parsed.Parse(text) != GRangeSet::kParseOK) return false;
    out = parsed;
    return true;
}

void GOValueDict::PutRange(int32_t key, const GRangeSet& value) {
    GString text;
    value.Format(text, 0, GString(","), GString("-"));
    WriteString(KeyName(key), text);
}

bool GOValueDict::GetDate(const GName& key, GDate& out) const {
    GBuffer text;
    if (!ReadBytes(key, text)) return false;
    return out.ParsePDFDate(text) != 0;
}

void GOValueDict::PutDate(const GName& key, const GDate& value) {
    GBuffer text;
    value.ToPDFString(text);
    Store(key, GAString(fDoc, text, kGADirect));
}
