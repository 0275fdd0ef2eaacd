/*
 * Carries field values between server text and SQL. SetText stores the text and calls ParseText,
 * which fills the typed value; on the way out, GetSQLValue deals with the NULL flag and otherwise
 * calls the class's GetSQLLiteral, which in most classes hands the object to the CDbaseAccess.
 * Registered creators let CreateDbaseType build a value from its tag, and ValueFromStrings uses
 * that to rebuild one from a type string and a content string. The registry starts out empty, so
 * RegisterDbaseTypes has to run before a built-in tag can be found.
 */
#include "DbaseTypes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "DbaseAccess.h"
#include "DbaseQueries.h"
#include "Uni16Conversions.h"

namespace KvelDbaseLayer {

std::string CDbaseType::GetSQLValue(CDbaseAccess& access) const {
    // The flag wins over the content: a value marked NULL keeps its text and parsed value but
    // writes neither.
    if (fNull) return access.GetSQLLiteral(CDbaseNULL());
    return GetSQLLiteral(access);
}

// The access's overload is chosen by the static type of *this. That is why the same one-line body
// is repeated per class: a body inherited from a base would pass the base type and select another
// overload.
std::string CDbaseNULL::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }

std::string CDbaseString::GetSQLType(CDbaseAccess& access) const { return access.GetSQLType(*this); }
std::string CDbaseString::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }
std::string CDbaseFieldName::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }
std::string CDbasePassword::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }

CDbaseUnicodeBase::CDbaseUnicodeBase(const uni16string& value) {
    // Cuts at the first zero unit; without one, find gives npos and substr keeps everything. The
    // text is then made from the cut value, so the two agree.
    fValue = value.substr(0, value.find(char16_t(0)));
    fText = KvelSys::Core::Uni16ToUtf8String(fValue);
}

void CDbaseUnicodeBase::ParseText() {
    uni16string decoded;
    // Clearing on failure drops anything already decoded, so a text that is not UTF-8 gives an
    // empty value while fText keeps its bytes.
    if (!KvelSys::Core::Utf8ToUni16String(fText, decoded)) decoded.clear();
    fValue = decoded.substr(0, decoded.find(char16_t(0)));
}

std::string CDbaseUnicodeString::GetSQLType(CDbaseAccess& access) const { return access.GetSQLType(*this); }
std::string CDbaseUnicodeString::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }
std::string CDbaseLimitedUnicodeString::GetSQLType(CDbaseAccess& access) const { return access.GetSQLType(*this); }
std::string CDbaseLimitedUnicodeString::GetSQLLiteral(CDbaseAccess& access) const {
    return access.GetSQLLiteral(*this);
}
std::string CDbaseUnicodePassword::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }

std::string CDbaseDate::GetSQLType(CDbaseAccess& access) const { return access.GetSQLType(*this); }
std::string CDbaseDate::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }

void CDbaseDate::ParseText() {
    // 19 is the length of "2024-03-05 07:08:09". A text of another length, the empty one included,
    // leaves the six parts as they were.
    if (fText.size() != 19) return;
    char separator = 0;
    // This first pass is there to learn the separator, which %c takes whatever it is; the second
    // pass reads the parts again with a format chosen by it. "2024-03-05T07:08:09" gives 'T' and
    // so the format with a literal T.
    std::sscanf(fText.c_str(), "%d-%d-%d%c%d:%d:%d", &year, &month, &day, &separator, &hour, &minute, &second);
    std::sscanf(fText.c_str(), separator == 'T' ? "%d-%d-%dT%d:%d:%d" : "%d-%d-%d %d:%d:%d", &year, &month, &day,
                &hour, &minute, &second);
}

std::string CDbaseDate::GetPartsText() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

std::string CDbaseDate::Format(std::string pattern) const {
    // The order matters: the long tokens come before their one-letter forms, otherwise "M" would
    // take half of "MM". Inserted numbers contain no token letters, so later tokens cannot match
    // inside them. For 5 March 2024, "D.M.YYYY" becomes "D.M.2024", then "D.3.2024", then
    // "5.3.2024".
    const struct {
        const char* token;
        const char* format;
        int32_t part;
    } tokens[] = {{"YYYY", "%04d", year}, {"MM", "%02d", month}, {"DD", "%02d", day},   {"hh", "%02d", hour},
                  {"mm", "%02d", minute}, {"ss", "%02d", second}, {"M", "%d", month},  {"D", "%d", day},
                  {"h", "%d", hour},      {"m", "%d", minute},    {"s", "%d", second}};
    for (const auto& token : tokens) {
        // Only the first occurrence is replaced, and letters of ordinary words in the pattern
        // count as tokens too.
        const size_t at = pattern.find(token.token);
        if (at == std::string::npos) continue;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, token.format, token.part);
        pattern.replace(at, std::char_traits<char>::length(token.token), buffer);
    }
    return pattern;
}

std::string CDbaseBlob::GetSQLType(CDbaseAccess& access) const { return access.GetSQLType(*this); }
std::string CDbaseBlob::GetSQLLiteral(CDbaseAccess& access) const { return access.GetSQLLiteral(*this); }

namespace {

// Whole texts of a decimal integer and of a decimal float literal: sign,
// digits, for floats a fraction and an exponent; nothing around them.
bool IsWholeNumber(const std::string& text, bool allowFraction) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    // Digits on either side of the point count together, so "5." and ".5" pass while "." alone
    // fails the digit test below.
    if (allowFraction && i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (allowFraction && i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
        // An exponent mark needs at least one digit: "1e5" passes, "1e" does not.
        if (exponent == 0) return false;
    }
    // Anything left over, such as a trailing blank, makes the text more than a number.
    return i == n;
}

}  // namespace

template <>
CDbaseNumberType<long>::CDbaseNumberType(long value) : fValue(value) {
    std::ostringstream out;
    out << value;
    fText = out.str();
}

template <>
DbaseTypeID CDbaseNumberType<long>::GetTypeID() const {
    return kDbaseLongID;
}
template <>
DbaseTypeID CDbaseNumberType<float>::GetTypeID() const {
    return kDbaseFloatID;
}

template <typename T>
std::string CDbaseNumberType<T>::GetSQLType(CDbaseAccess& access) const {
    return access.GetSQLType(*this);
}
template <typename T>
std::string CDbaseNumberType<T>::GetSQLLiteral(CDbaseAccess& access) const {
    return access.GetSQLLiteral(*this);
}

// The value is a 32-bit number (as on the platforms the stored data came
// from): a text outside that range leaves it as it was.
template <>
void CDbaseNumberType<long>::ParseText() {
    std::istringstream in(fText);
    // Read as long long so that a number beyond 32 bits can still be read and then refused by the
    // range test, also where long itself has 32 bits. Trailing characters are ignored here:
    // "12abc" gives 12.
    long long read = 0;
    if (!(in >> read)) return;
    if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max()) return;
    fValue = static_cast<long>(read);
}

template <>
void CDbaseNumberType<float>::ParseText() {
    std::istringstream in(fText);
    float read = 0;
    // A text that does not start with a number, or one too large for a float, leaves the old value
    // in place.
    if (!(in >> read)) return;
    fValue = read;
}

template <>
std::string CDbaseNumberType<long>::GetNumberText() const {
    // The text is returned only if it is a whole number and still equals the value. "007" stays
    // "007"; "12abc" becomes "12"; "3000000000" set on a new object is refused by ParseText, so
    // the result is "0".
    if (IsWholeNumber(fText, false)) {
        std::istringstream in(fText);
        long long read = 0;
        if ((in >> read) && read == fValue) return fText;
    }
    return std::to_string(fValue);
}

template <>
std::string CDbaseNumberType<float>::GetNumberText() const {
    if (IsWholeNumber(fText, true)) {
        errno = 0;
        const double read = std::strtod(fText.c_str(), nullptr);
        // Compared after narrowing to float, because the value was parsed as one: "0.1" as a
        // double differs from 0.1f, but narrowed it matches and the text is kept. The errno test
        // turns away texts outside the range of a double.
        if (errno == 0 && std::isfinite(read) && static_cast<float>(read) == fValue) return fText;
    }
    char buffer[64];
    // Nine significant digits are enough to get the same float back. Infinity and NaN have no
    // decimal form and are written as 0.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(std::isfinite(fValue) ? fValue : 0.0f));
    return buffer;
}

// The member templates are defined in this source file, so other files can link only to the
// instantiations made here; a further number type needs its own line and its own specialisations.
template class CDbaseNumberType<long>;
template class CDbaseNumberType<float>;

template <>
DbaseTypeID CDbaseList<CDbaseNumberType<long>>::GetTypeID() const {
    return kDbaseNumberListID;
}
template <>
DbaseTypeID CDbaseList<CDbaseUnicodeString>::GetTypeID() const {
    // Lists of Unicode strings report the base's tag, for which the registry builds a plain
    // CDbaseType, not a list.
    return kDbaseTypeID;
}
template <typename N>
std::string CDbaseList<N>::GetSQLLiteral(CDbaseAccess& access) const {
    return access.GetSQLLiteral(*this);
}
template class CDbaseList<CDbaseNumberType<long>>;
template class CDbaseList<CDbaseUnicodeString>;

namespace {

std::map<DbaseTypeID, DbaseTypeCreator>*& Registry() {
    // A local static pointer is ready whenever the first call comes, even from the initialisation
    // of another file's globals. It is returned by reference so that RegisterDbaseType can set it.
    static std::map<DbaseTypeID, DbaseTypeCreator>* registry = nullptr;
    return registry;
}

template <typename T>
CDbaseType* Create() {
    return new T();
}

}  // namespace

void RegisterDbaseType(DbaseTypeID type, DbaseTypeCreator creator) {
    auto*& registry = Registry();
    if (registry == nullptr) registry = new std::map<DbaseTypeID, DbaseTypeCreator>();
    (*registry)[type] = creator;
}

void RegisterDbaseTypes() {
    static bool registered = false;
    // Later calls return at once, so a creator that was replaced through RegisterDbaseType
    // afterwards stays in place. CDbaseNULL has no entry, and its tag therefore creates nothing.
    if (registered) return;
    RegisterDbaseType(kDbaseTypeID, &Create<CDbaseType>);
    RegisterDbaseType(kDbaseDateID, &Create<CDbaseDate>);
    RegisterDbaseType(kDbaseStringID, &Create<CDbaseString>);
    RegisterDbaseType(kDbaseUnicodeStringID, &Create<CDbaseUnicodeString>);
    RegisterDbaseType(kDbaseLimitedUnicodeStringID, &Create<CDbaseLimitedUnicodeString>);
    RegisterDbaseType(kDbasePasswordID, &Create<CDbasePassword>);
    RegisterDbaseType(kDbaseUnicodePasswordID, &Create<CDbaseUnicodePassword>);
    RegisterDbaseType(kDbaseBlobID, &Create<CDbaseBlob>);
    RegisterDbaseType(kDbaseFieldNameID, &Create<CDbaseFieldName>);
    RegisterDbaseType(kDbaseLongID, &Create<CDbaseNumberType<long>>);
    RegisterDbaseType(kDbaseFloatID, &Create<CDbaseNumberType<float>>);
    RegisterDbaseType(kDbaseNumberListID, &Create<CDbaseList<CDbaseNumberType<long>>>);
    registered = true;
}

CDbaseType* CreateDbaseType(DbaseTypeID type, const std::string& text) {
    const auto* registry = Registry();
    if (registry == nullptr) return nullptr;
    const auto found = registry->find(type);
    if (found == registry->end()) return nullptr;
    // Owned here until release, so the object is freed if SetText throws; after that the caller
    // owns it.
    std::unique_ptr<CDbaseType> value(found->second());
    value->SetText(text);
    return value.release();
}

// The tag is written as a decimal number: a long value gives "DbaseTypeID:1819242087", the four
// bytes of "long" read as one integer.
std::string TypeIDToString(const CDbaseType& value) { return "DbaseTypeID:" + std::to_string(value.GetTypeID()); }

// Uses the virtual GetText, so a blob gives the word "BLOB" and not its bytes.
std::string ContentToString(const CDbaseType& value) { return value.GetText(); }

KvelSys::RefPointer<CDbaseType> ValueFromStrings(const std::string& type, const std::string& content) {
    static const std::string kPrefix = "DbaseTypeID:";
    if (type.compare(0, kPrefix.size(), kPrefix) != 0 || type.size() < kPrefix.size())
        throw CannotParseStringException("Value should be of type DbaseTypeID");
    std::istringstream in(type.substr(kPrefix.size()));
    // Only digits: a sign or another character gives no tag.
    if (in.peek() == '-' || in.peek() == '+') return KvelSys::RefPointer<CDbaseType>();
    unsigned long tag = 0;
    // Where unsigned long has 64 bits, the cast below would drop the upper half and 4294967296
    // would turn into tag 0; the limit refuses such numbers first.
    if (!(in >> tag) || tag > std::numeric_limits<DbaseTypeID>::max()) return KvelSys::RefPointer<CDbaseType>();
    return KvelSys::RefPointer<CDbaseType>(CreateDbaseType(static_cast<DbaseTypeID>(tag), content));
}

}  // namespace KvelDbaseLayer
