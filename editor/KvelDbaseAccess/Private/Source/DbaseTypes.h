#pragma once
// Field values: every value the database layer writes into a statement or
// reads from a result row. A value keeps the bytes exchanged with the server
// (its text) and a typed value parsed from them; how it is written into SQL
// is asked of the server access, one operation per value class, so that each
// server decides its own quoting and escaping.
#include <cstdint>
#include <string>
#include <vector>

#include "RefObject.h"
#include "Uni16String.h"

namespace KvelDbaseLayer {

class CDbaseAccess;

// Four ASCII characters, the first in the most significant byte.
typedef uint32_t DbaseTypeID;

constexpr DbaseTypeID MakeDbaseTypeID(const char (&tag)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(tag[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(tag[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(tag[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(tag[3]));
}

constexpr DbaseTypeID kDbaseTypeID = MakeDbaseTypeID("dbtp");
constexpr DbaseTypeID kDbaseNULLID = MakeDbaseTypeID("null");
constexpr DbaseTypeID kDbaseStringID = MakeDbaseTypeID("cstr");
constexpr DbaseTypeID kDbaseFieldNameID = MakeDbaseTypeID("fdnm");
constexpr DbaseTypeID kDbaseUnicodeStringID = MakeDbaseTypeID("ustr");
constexpr DbaseTypeID kDbaseLimitedUnicodeStringID = MakeDbaseTypeID("lust");
constexpr DbaseTypeID kDbasePasswordID = MakeDbaseTypeID("cpsw");
constexpr DbaseTypeID kDbaseUnicodePasswordID = MakeDbaseTypeID("upsw");
constexpr DbaseTypeID kDbaseDateID = MakeDbaseTypeID("date");
constexpr DbaseTypeID kDbaseBlobID = MakeDbaseTypeID("blob");
constexpr DbaseTypeID kDbaseNumberListID = MakeDbaseTypeID("NumL");
constexpr DbaseTypeID kDbaseLongID = MakeDbaseTypeID("long");
constexpr DbaseTypeID kDbaseFloatID = MakeDbaseTypeID("floa");

typedef KvelSys::Core::uni16string uni16string;

class CDbaseType : public KvelSys::RefObject {
public:
    CDbaseType() = default;
    explicit CDbaseType(const std::string& text) : fText(text) {}
    CDbaseType(const CDbaseType&) = default;
    ~CDbaseType() override = default;

    virtual CDbaseType* Clone() const { return new CDbaseType(*this); }
    virtual std::string GetText() const { return fText; }
    virtual uint32_t GetTextLength() const { return static_cast<uint32_t>(fText.size()); }
    virtual DbaseTypeID GetTypeID() const { return kDbaseTypeID; }
    virtual std::string GetSQLType(CDbaseAccess& access) const { return std::string(); }
    virtual void ParseText() {}
    // The text itself: a plain value stands for SQL written by the program.
    virtual std::string GetSQLLiteral(CDbaseAccess& access) const { return fText; }

    void SetText(const std::string& text) {
        fText = text;
        ParseText();
    }
    const char* GetTextData() const { return fText.c_str(); }
    // "NULL" (the access's) when the NULL flag is set, else the literal.
    std::string GetSQLValue(CDbaseAccess& access) const;

    bool IsNull() const { return fNull; }
    void SetNull(bool isNull) { fNull = isNull; }

protected:
    std::string fText;
    bool fNull = false;
};

class CDbaseNULL : public CDbaseType {
public:
    CDbaseNULL() { fNull = true; }
    CDbaseType* Clone() const override {
        CDbaseNULL* copy = new CDbaseNULL(*this);
        copy->fNull = true;
        return copy;
    }
    DbaseTypeID GetTypeID() const override { return kDbaseNULLID; }
    void ParseText() override { fNull = true; }
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
};

// The three 8-bit text classes: the value is a copy of the text.
class CDbaseString : public CDbaseType {
public:
    CDbaseString() = default;
    explicit CDbaseString(const std::string& text) : CDbaseType(text), fValue(text) {}
    CDbaseType* Clone() const override { return new CDbaseString(*this); }
    DbaseTypeID GetTypeID() const override { return kDbaseStringID; }
    std::string GetSQLType(CDbaseAccess& access) const override;
    void ParseText() override { fValue = fText; }
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    const std::string& GetValue() const { return fValue; }

private:
    std::string fValue;
};

// A column name used as a value: written into SQL as it is, so it must be a
// program constant. Reports the base's tag.
class CDbaseFieldName : public CDbaseType {
public:
    CDbaseFieldName() = default;
    explicit CDbaseFieldName(const std::string& text) : CDbaseType(text), fValue(text) {}
    CDbaseType* Clone() const override { return new CDbaseFieldName(*this); }
    void ParseText() override { fValue = fText; }
    std::string GetSQLLiteral(CDbaseAccess& access) const override;

private:
    std::string fValue;
};

class CDbasePassword : public CDbaseType {
public:
    CDbasePassword() = default;
    CDbaseType* Clone() const override { return new CDbasePassword(*this); }
    DbaseTypeID GetTypeID() const override { return kDbasePasswordID; }
    void ParseText() override { fValue = fText; }
    std::string GetSQLLiteral(CDbaseAccess& access) const override;

private:
    std::string fValue;
};

// The 16-bit text classes: the text is UTF-8, the value its decoding (empty
// when the text is not UTF-8).
class CDbaseUnicodeBase : public CDbaseType {
public:
    void ParseText() override;
    const uni16string& GetValue() const { return fValue; }

protected:
    CDbaseUnicodeBase() = default;
    explicit CDbaseUnicodeBase(const uni16string& value);
    uni16string fValue;
};

class CDbaseUnicodeString : public CDbaseUnicodeBase {
public:
    CDbaseUnicodeString() = default;
    explicit CDbaseUnicodeString(const uni16string& value) : CDbaseUnicodeBase(value) {}
    CDbaseType* Clone() const override { return new CDbaseUnicodeString(*this); }
    DbaseTypeID GetTypeID() const override { return kDbaseUnicodeStringID; }
    std::string GetSQLType(CDbaseAccess& access) const override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
};

class CDbaseLimitedUnicodeString : public CDbaseUnicodeBase {
public:
    CDbaseLimitedUnicodeString() = default;
    CDbaseType* Clone() const override { return new CDbaseLimitedUnicodeString(*this); }
    DbaseTypeID GetTypeID() const override { return kDbaseLimitedUnicodeStringID; }
    std::string GetSQLType(CDbaseAccess& access) const override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    // The length the accesses declare; the value never checks against it.
    static int32_t GetMaxLength() { return 1000; }
};

class CDbaseUnicodePassword : public CDbaseUnicodeBase {
public:
    CDbaseUnicodePassword() = default;
    CDbaseType* Clone() const override { return new CDbaseUnicodePassword(*this); }
    DbaseTypeID GetTypeID() const override { return kDbaseUnicodePasswordID; }
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
};

class CDbaseDate : public CDbaseType {
public:
    CDbaseDate() = default;
    CDbaseType* Clone() const override { return new CDbaseDate(*this); }
    DbaseTypeID GetTypeID() const override { return kDbaseDateID; }
    std::string GetSQLType(CDbaseAccess& access) const override;
    void ParseText() override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    // The pattern with the first YYYY, MM, DD, hh, mm, ss, then M, D, h, m, s
    // replaced by the parts.
    virtual std::string Format(std::string pattern) const;

    // The six parts in "%04d-%02d-%02d %02d:%02d:%02d".
    std::string GetPartsText() const;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The bytes are the text, zero bytes included.
class CDbaseBlob : public CDbaseType {
public:
    CDbaseBlob() = default;
    CDbaseType* Clone() const override { return new CDbaseBlob(*this); }
    std::string GetText() const override { return "BLOB"; }
    DbaseTypeID GetTypeID() const override { return kDbaseBlobID; }
    std::string GetSQLType(CDbaseAccess& access) const override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    void SetBytes(const std::string& bytes) { SetText(bytes); }
    const std::string& GetBytes() const { return fText; }
};

template <typename T>
class CDbaseNumberType : public CDbaseType {
public:
    CDbaseNumberType() : CDbaseType("0") {}
    // Only the integer form makes a text from a number.
    explicit CDbaseNumberType(long value);
    CDbaseType* Clone() const override { return new CDbaseNumberType(*this); }
    DbaseTypeID GetTypeID() const override;
    std::string GetSQLType(CDbaseAccess& access) const override;
    void ParseText() override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    T GetValue() const { return fValue; }
    // What the literal writes: the text when the whole text is a number, else
    // the parsed value in decimal, so that no other text reaches a statement.
    std::string GetNumberText() const;

private:
    T fValue = 0;
};

template <>
CDbaseNumberType<long>::CDbaseNumberType(long value);
template <>
DbaseTypeID CDbaseNumberType<long>::GetTypeID() const;
template <>
DbaseTypeID CDbaseNumberType<float>::GetTypeID() const;
template <>
void CDbaseNumberType<long>::ParseText();
template <>
void CDbaseNumberType<float>::ParseText();
template <>
std::string CDbaseNumberType<long>::GetNumberText() const;
template <>
std::string CDbaseNumberType<float>::GetNumberText() const;

template <typename N>
class CDbaseList : public CDbaseType {
public:
    CDbaseList() = default;
    explicit CDbaseList(const std::vector<N>& values) : fValues(values) {}
    CDbaseType* Clone() const override { return new CDbaseList(*this); }
    DbaseTypeID GetTypeID() const override;
    std::string GetSQLLiteral(CDbaseAccess& access) const override;
    std::vector<N> GetList() const { return fValues; }

private:
    std::vector<N> fValues;
};

template <>
DbaseTypeID CDbaseList<CDbaseNumberType<long>>::GetTypeID() const;
template <>
DbaseTypeID CDbaseList<CDbaseUnicodeString>::GetTypeID() const;

// A number of days from the server's current date, for the relative-day
// literal.
struct RelativeDayCount {
    int32_t days = 0;
};

typedef CDbaseType* (*DbaseTypeCreator)();

void RegisterDbaseType(DbaseTypeID type, DbaseTypeCreator creator);
// The twelve classes, on the first call only.
void RegisterDbaseTypes();
// A new value (no references yet), or null for a tag not registered.
CDbaseType* CreateDbaseType(DbaseTypeID type, const std::string& text);

// The text form of values and of the other objects of a serialised query.
std::string TypeIDToString(const CDbaseType& value);
std::string ContentToString(const CDbaseType& value);
// Null for a tag that is not registered; CannotParseStringException when
// the type does not begin "DbaseTypeID:".
KvelSys::RefPointer<CDbaseType> ValueFromStrings(const std::string& type, const std::string& content);

}  // namespace KvelDbaseLayer
