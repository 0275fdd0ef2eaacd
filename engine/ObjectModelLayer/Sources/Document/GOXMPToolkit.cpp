/*
 * Puts the C interface of the exempi library behind static methods that take opaque pointers and
 * strings and hand back error codes. Initialize has to come before the other calls and Terminate
 * after the last one. In between, a packet made by Parse, NewEmpty or Clone is given back with
 * Free, and an iterator with FreeIterator. Text comes out of the library through XMPToolkitString,
 * and failures become codes in XMPToolkitCheck, except where false is also an ordinary answer. The
 * larger operations, such as DuplicateSubtree, CountArrayItems and GetInteger, are built from the
 * small ones and pass on their errors.
 */
#include "GOXMPToolkit.h"

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Owns one library string for the length of a scope, so that early returns release it too. Copying
// is deleted because two owners would free the same pointer.
struct XMPToolkitString {
    XMPToolkitString() : s(xmp_string_new()) {}
    ~XMPToolkitString() { xmp_string_free(s); }
    XMPToolkitString(const XMPToolkitString&) = delete;
    XMPToolkitString& operator=(const XMPToolkitString&) = delete;
    // Built from pointer and length, so the text is an independent copy that outlives the library
    // string.
    std::string Text() const { return std::string(xmp_string_cstr(s), xmp_string_len(s)); }
    XmpStringPtr s;
};

// The toolkit's error of the call just made; 0 when it succeeded.
bool XMPToolkitCheck(bool ok, int32_t& error) {
    // Read at once, since the library keeps just one current error and a later call may replace
    // it. A false result without a code becomes -1, so a failed call never leaves error at 0.
    const int code = xmp_get_error();
    error = ok ? 0 : (code != 0 ? code : -1);
    return ok;
}

XmpDateTime XMPToolkitToDate(const GOXMPToolkit::Date& d) {
    // Starts uninitialised, so each field has to be assigned below; one left out would reach the
    // library as garbage.
    XmpDateTime out;
    out.year = d.year;
    out.month = d.month;
    out.day = d.day;
    out.hour = d.hour;
    out.minute = d.minute;
    out.second = d.second;
    out.tzSign = d.tzSign;
    out.tzHour = d.tzHour;
    out.tzMinute = d.tzMinute;
    out.nanoSecond = d.nanoSecond;
    return out;
}

// The toolkit reads a packet only when its RDF stands inside an
// "x:xmpmeta" (or "x:xapmeta") element, yet that wrapper is optional: a
// packet whose outermost element is the RDF itself would read as empty, and
// the next write of the packet would lose every property it had. Such an
// element is wrapped before the toolkit sees it; anything else is left as
// it is.
std::string XMPToolkitWrapped(const std::string& bytes) {
    // The outermost element, past the declaration, processing instructions
    // (the packet wrapper) and comments.
    size_t at = 0;
    // Each pass stops at the next opening bracket and jumps over one comment or processing
    // instruction. The comment test has to precede the shorter test for other declarations, or a
    // comment would end the search. Such a declaration, a DOCTYPE for instance, leaves the bytes
    // unchanged, as does an unterminated construct.
    for (;;) {
        at = bytes.find('<', at);
        if (at == std::string::npos) return bytes;
        std::string terminator;
        if (bytes.compare(at, 4, "<!--") == 0)
            terminator = "-->";
        else if (bytes.compare(at, 2, "<?") == 0)
            terminator = "?>";
        else if (bytes.compare(at, 2, "<!") == 0)
            return bytes;
        else
            break;
        const size_t found = bytes.find(terminator, at + 2);
        if (found == std::string::npos) return bytes;
        at = found + terminator.size();
    }
    // The characters that can end a tag name. The same test serves below to make sure that an end
    // tag's name is complete.
    const auto ends = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/'; };
    size_t end = at + 1;
    while (end < bytes.size() && !ends(bytes[end])) ++end;
    const std::string name = bytes.substr(at + 1, end - at - 1);
    const size_t colon = name.find(':');
    // Only the local name is compared, so "rdf:RDF" and a bare "RDF" both count, whatever the
    // prefix is bound to. An "x:xmpmeta" root fails here and keeps its bytes.
    if ((colon == std::string::npos ? name : name.substr(colon + 1)) != "RDF") return bytes;
    // Its end tag: the last one of that name.
    const std::string closing = "</" + name;
    const size_t close = bytes.rfind(closing);
    // A hit before the end of the opening name cannot close this element. An RDF element closed
    // within its own tag has no end tag and is left alone as well.
    if (close == std::string::npos || close < end) return bytes;
    const size_t after = close + closing.size();
    // Refuses a longer name that merely begins the same way, such as "rdf:RDFx". White space
    // before the closing bracket is allowed.
    if (after >= bytes.size() || !ends(bytes[after]) || bytes[after] == '/') return bytes;
    const size_t last = bytes.find('>', after);
    if (last == std::string::npos) return bytes;
    // What stood before and after the element keeps its place, so the packet's processing
    // instructions still surround the new wrapper.
    return bytes.substr(0, at) + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" + bytes.substr(at, last + 1 - at) +
           "</x:xmpmeta>" + bytes.substr(last + 1);
}

// A decimal integer of the whole text: an optional sign, then digits.
bool XMPToolkitParseDecimal(const std::string& text, long long low, long long high, long long& value) {
    // Steps over one sign. A lone "+" then has nothing left and is refused, like the empty text.
    size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at >= text.size()) return false;
    // strtoll alone would skip leading white space and stop quietly at other characters; checking
    // each digit first makes " 12" and "12.5" fail.
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a failure of this text.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Two limits apply: that of long long through ERANGE, and the caller's own. With the int32
    // range, "2147483648" parses but exceeds high by one. On failure value stays as it was.
    if (errno == ERANGE || end != text.c_str() + text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// The namespace of a path's first step, by its prefix.
bool XMPToolkitFirstStepNamespace(const std::string& path, std::string& ns, int32_t& error) {
    // For "VP2:sessions[2]/VP2:start_byte" the first colon ends the prefix "VP2", which is then
    // looked up in the registry. A path without a colon is kBadXPath.
    const size_t colon = path.find(':');
    if (colon == std::string::npos) {
        error = GOXMPToolkit::kBadXPath;
        return false;
    }
    return GOXMPToolkit::PrefixNamespace(path.substr(0, colon), ns, error);
}

// The seconds since the epoch of a date's calendar time and offset.
bool XMPToolkitEpoch(const GOXMPToolkit::Date& date, time_t& epoch) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0.
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = date.hour;
    fields.tm_min = date.minute;
    fields.tm_sec = date.second;
    const time_t utc = timegm(&fields);
    // -1 is also the true result for one second before the epoch, 23:59:59 on 31 December 1969, so
    // on that day it is not taken as a failure.
    if (utc == static_cast<time_t>(-1) && !(date.year == 1969 && date.month == 12 && date.day == 31)) return false;
    const long offset = (date.tzSign < 0 ? -1L : (date.tzSign > 0 ? 1L : 0L)) *
                        (static_cast<long>(date.tzHour) * 3600L + static_cast<long>(date.tzMinute) * 60L);
    // The offset is what local time is ahead of UTC, so it is subtracted: 12:00 at +02:00 gives
    // 12:00 less 7200 seconds, or 10:00 UTC. A sign of 0 cancels the hour and minute of the
    // offset.
    epoch = utc - offset;
    return true;
}

// Undoes the year and month shifts made in XMPToolkitEpoch. The zone fields are left for the
// caller to set, and nanoSecond keeps its value.
void XMPToolkitFromFields(const std::tm& fields, GOXMPToolkit::Date& date) {
    date.year = fields.tm_year + 1900;
    date.month = fields.tm_mon + 1;
    date.day = fields.tm_mday;
    date.hour = fields.tm_hour;
    date.minute = fields.tm_min;
    date.second = fields.tm_sec;
}

}  // namespace

bool GOXMPToolkit::Initialize() { return xmp_init(); }

void GOXMPToolkit::Terminate() { xmp_terminate(); }

// The caller owns the result and gives it back with Free.
void* GOXMPToolkit::NewEmpty() { return xmp_new_empty(); }

void* GOXMPToolkit::Parse(const std::string& bytes, int32_t& error) {
    error = 0;
    XmpPtr xmp = xmp_new_empty();
    if (!xmp) {
        error = -1;
        return nullptr;
    }
    // Empty text is answered before the parser is called, so it counts as a packet without
    // properties and not as a malformed one.
    if (bytes.empty()) return xmp;
    const std::string packet = XMPToolkitWrapped(bytes);
    if (!XMPToolkitCheck(xmp_parse(xmp, packet.data(), packet.size()), error)) {
        // The error was taken before this call, so freeing the half-made object cannot disturb it.
        // The caller gets null and has nothing to release.
        xmp_free(xmp);
        return nullptr;
    }
    return xmp;
}

void GOXMPToolkit::Free(void* xmp) {
    if (xmp) xmp_free(static_cast<XmpPtr>(xmp));
}

bool GOXMPToolkit::Serialize(void* xmp, std::string& out, int32_t& error) {
    XMPToolkitString s;
    if (!XMPToolkitCheck(xmp_serialize(static_cast<XmpPtr>(xmp), s.s, 0, 75), error)) return false;
    out = s.Text();
    return true;
}

// On failure value keeps its old content while options is already 0. A struct or array can also be
// read successfully here, so callers that need a simple value have to test options, as GetInteger
// does.
bool GOXMPToolkit::GetProperty(void* xmp, const std::string& ns, const std::string& name, std::string& value,
                               uint32_t& options, int32_t& error) {
    XMPToolkitString s;
    options = 0;
    if (!XMPToolkitCheck(xmp_get_property(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), s.s, &options), error)) {
        return false;
    }
    value = s.Text();
    return true;
}

bool GOXMPToolkit::GetDate(void* xmp, const std::string& ns, const std::string& name, Date& value, int32_t& error) {
    XmpDateTime d;
    uint32_t options = 0;
    if (!XMPToolkitCheck(xmp_get_property_date(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), &d, &options),
                         error)) {
        return false;
    }
    // Copied only after success, so a failed read leaves the caller's date whole.
    value.year = d.year;
    value.month = d.month;
    value.day = d.day;
    value.hour = d.hour;
    value.minute = d.minute;
    value.second = d.second;
    value.tzSign = d.tzSign;
    value.tzHour = d.tzHour;
    value.tzMinute = d.tzMinute;
    value.nanoSecond = d.nanoSecond;
    return true;
}

bool GOXMPToolkit::GetArrayItem(void* xmp, const std::string& ns, const std::string& name, int32_t index,
                                std::string& value, int32_t& error) {
    XMPToolkitString s;
    uint32_t options = 0;
    if (!XMPToolkitCheck(
            xmp_get_array_item(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), index, s.s, &options), error)) {
        return false;
    }
    value = s.Text();
    return true;
}

bool GOXMPToolkit::Has(void* xmp, const std::string& ns, const std::string& name, int32_t& error) {
    const bool has = xmp_has_property(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str());
    // Bypasses XMPToolkitCheck because false is a normal answer: false with error 0 means absent,
    // false with another code means that the question failed. CountArrayItems depends on this
    // difference.
    error = xmp_get_error();
    return has;
}

bool GOXMPToolkit::SetProperty(void* xmp, const std::string& ns, const std::string& name, const std::string& value,
                               uint32_t options, int32_t& error) {
    return XMPToolkitCheck(
        xmp_set_property(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), value.c_str(), options), error);
}

bool GOXMPToolkit::SetDate(void* xmp, const std::string& ns, const std::string& name, const Date& value,
                           uint32_t options, int32_t& error) {
    XmpDateTime d = XMPToolkitToDate(value);
    // The toolkit writes a date of sign 0 without any zone, which readers
    // take for an unknown local time: UTC is written with its +00:00.
    if (d.tzSign == 0 || (d.tzHour == 0 && d.tzMinute == 0)) {
        d.tzSign = 1;
        d.tzHour = 0;
        d.tzMinute = 0;
    }
    return XMPToolkitCheck(xmp_set_property_date(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), &d, options),
                           error);
}

bool GOXMPToolkit::AppendArrayItem(void* xmp, const std::string& ns, const std::string& name, uint32_t arrayOptions,
                                   const std::string& value, int32_t& error, uint32_t itemOptions) {
    // A structure or array item carries no value of its own.
    const char* itemValue = (itemOptions & 0x300u) != 0 ? nullptr : value.c_str();
    return XMPToolkitCheck(xmp_append_array_item(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), arrayOptions,
                                                 itemValue, itemOptions),
                           error);
}

bool GOXMPToolkit::SetDefaultLocalizedText(void* xmp, const std::string& ns, const std::string& name,
                                           const std::string& value, int32_t& error) {
    return XMPToolkitCheck(xmp_set_localized_text(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), "",
                                                  "x-default", value.c_str(), 0),
                           error);
}

bool GOXMPToolkit::Delete(void* xmp, const std::string& ns, const std::string& name, int32_t& error) {
    return XMPToolkitCheck(xmp_delete_property(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str()), error);
}

void* GOXMPToolkit::NewIterator(void* xmp, const std::string& schema, uint32_t options, int32_t& error,
                                const std::string& property) {
    // Empty strings become null pointers, which the library takes as no restriction. The result
    // has to go to FreeIterator.
    XmpIteratorPtr iterator = xmp_iterator_new(static_cast<XmpPtr>(xmp), schema.empty() ? nullptr : schema.c_str(),
                                               property.empty() ? nullptr : property.c_str(),
                                               static_cast<XmpIterOptions>(options));
    XMPToolkitCheck(iterator != nullptr, error);
    return iterator;
}

bool GOXMPToolkit::IteratorNext(void* iterator, std::string& ns, std::string& path, std::string& value,
                                int32_t& error) {
    uint32_t options = 0;
    return IteratorNext(iterator, ns, path, value, options, error);
}

// Loops run while this returns true and then look at error, since the end and a failure both
// return false. The output strings change only when a node was found.
bool GOXMPToolkit::IteratorNext(void* iterator, std::string& ns, std::string& path, std::string& value,
                                uint32_t& options, int32_t& error) {
    XMPToolkitString n;
    XMPToolkitString p;
    XMPToolkitString v;
    options = 0;
    const bool next = xmp_iterator_next(static_cast<XmpIteratorPtr>(iterator), n.s, p.s, v.s, &options);
    // The end of the iteration is no error.
    const int code = xmp_get_error();
    error = next ? 0 : code;
    if (!next) return false;
    ns = n.Text();
    path = p.Text();
    value = v.Text();
    return true;
}

void GOXMPToolkit::FreeIterator(void* iterator) {
    if (iterator) xmp_iterator_free(static_cast<XmpIteratorPtr>(iterator));
}

bool GOXMPToolkit::RegisterNamespace(const std::string& uri, const std::string& prefix, std::string& registered,
                                     int32_t& error) {
    XMPToolkitString s;
    // False without an error is an answer: the namespace keeps the prefix
    // it had, or the prefix was taken and another one was made.
    const bool suggested = xmp_register_namespace(uri.c_str(), prefix.c_str(), s.s);
    error = suggested ? 0 : xmp_get_error();
    // Filled whenever there is an answer, even a false one, so the caller learns the prefix in
    // force from here and not from its own suggestion. After a real error it is untouched.
    if (error == 0) registered = s.Text();
    return suggested;
}

bool GOXMPToolkit::NamespacePrefix(const std::string& uri, std::string& prefix, int32_t& error) {
    XMPToolkitString s;
    if (!XMPToolkitCheck(xmp_namespace_prefix(uri.c_str(), s.s), error)) return false;
    prefix = s.Text();
    return true;
}

bool GOXMPToolkit::PrefixNamespace(const std::string& prefix, std::string& uri, int32_t& error) {
    XMPToolkitString s;
    if (!XMPToolkitCheck(xmp_prefix_namespace_uri(prefix.c_str(), s.s), error)) return false;
    uri = s.Text();
    return true;
}


std::string GOXMPToolkit::StructFieldPath(const std::string& structPath, const std::string& fieldPrefix,
                                          const std::string& fieldName) {
    return structPath + "/" + fieldPrefix + ":" + fieldName;
}

std::string GOXMPToolkit::ArrayItemPath(const std::string& arrayPath, int32_t index) {
    // Index 2 of "dc:creator" gives "dc:creator[2]", and kLastItem gives "dc:creator[last()]". The
    // index is not checked against the array.
    return arrayPath + (index == kLastItem ? std::string("[last()]") : "[" + std::to_string(index) + "]");
}

std::string GOXMPToolkit::QualifierPath(const std::string& propertyPath, const std::string& qualifierPrefix,
                                        const std::string& qualifierName) {
    // The "/?" marks the step as a qualifier; DuplicateSubtree looks for the same mark to tell
    // qualifiers from fields.
    return propertyPath + "/?" + qualifierPrefix + ":" + qualifierName;
}

void* GOXMPToolkit::Clone(void* xmp, int32_t& error) {
    // The library's own copy shares the tree with the original; a packet
    // written and read again is a tree of its own.
    std::string packet;
    if (!Serialize(xmp, packet, error)) return nullptr;
    // The copy has to be freed separately from the original. Error is that of whichever of the two
    // steps failed.
    return Parse(packet, error);
}

bool GOXMPToolkit::GetInteger(void* xmp, const std::string& ns, const std::string& name, int32_t& value,
                              int32_t& error) {
    std::string text;
    uint32_t options = 0;
    if (!GetProperty(xmp, ns, name, text, options, error)) return false;
    // Tested before the text is parsed, because a composite node would otherwise be reported as
    // kBadValue for its text and not as the wrong kind of node.
    if ((options & (kStruct | kArrayForms)) != 0) {
        error = kBadXPath;
        return false;
    }
    long long parsed = 0;
    if (!XMPToolkitParseDecimal(text, INT32_MIN, INT32_MAX, parsed)) {
        error = kBadValue;
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

bool GOXMPToolkit::SetInteger(void* xmp, const std::string& ns, const std::string& name, int32_t value,
                              uint32_t options, int32_t& error) {
    return XMPToolkitCheck(xmp_set_property_int32(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), value, options),
                           error);
}

bool GOXMPToolkit::SetInteger64(void* xmp, const std::string& ns, const std::string& name, int64_t value,
                                uint32_t options, int32_t& error) {
    return XMPToolkitCheck(xmp_set_property_int64(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), value, options),
                           error);
}

bool GOXMPToolkit::GetBool(void* xmp, const std::string& ns, const std::string& name, bool& value, int32_t& error) {
    bool read = false;
    uint32_t options = 0;
    if (!XMPToolkitCheck(xmp_get_property_bool(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), &read, &options),
                         error)) {
        return false;
    }
    value = read;
    return true;
}

bool GOXMPToolkit::SetBool(void* xmp, const std::string& ns, const std::string& name, bool value, uint32_t options,
                           int32_t& error) {
    return XMPToolkitCheck(xmp_set_property_bool(static_cast<XmpPtr>(xmp), ns.c_str(), name.c_str(), value, options),
                           error);
}

int32_t GOXMPToolkit::CountArrayItems(void* xmp, const std::string& ns, const std::string& arrayName,
                                      int32_t& error) {
    std::string ignored;
    uint32_t options = 0;
    // Asked first because a failing GetProperty always sets a nonzero error; this way an absent
    // array gives 0 items with error 0.
    if (!Has(xmp, ns, arrayName, error)) return 0;
    if (!GetProperty(xmp, ns, arrayName, ignored, options, error)) return 0;
    if ((options & kArrayForms) == 0) return 0;
    // Indexes start at 1, so three items take four probes: 1 to 3 are found, 4 is not, and the
    // count stays 3. The bound in the loop keeps count + 1 from overflowing.
    int32_t count = 0;
    while (count < INT32_MAX && Has(xmp, ns, ArrayItemPath(arrayName, count + 1), error)) ++count;
    // The loop stops for a missing index as well as for a failed probe; after a failure the
    // partial count is dropped.
    return error == 0 ? count : 0;
}

bool GOXMPToolkit::InsertArrayItem(void* xmp, const std::string& ns, const std::string& arrayName, int32_t index,
                                   const std::string& value, uint32_t itemOptions, int32_t& error) {
    const bool composite = (itemOptions & (kStruct | kArrayForms)) != 0;
    // kInsertBefore is always added, so the item now at index moves back by one and is not
    // overwritten. A struct or array item is passed without a value.
    return XMPToolkitCheck(xmp_set_array_item(static_cast<XmpPtr>(xmp), ns.c_str(), arrayName.c_str(), index,
                                              composite ? nullptr : value.c_str(), itemOptions | kInsertBefore),
                           error);
}

// Nodes are written to dest one by one as the iterator reaches them. When a step fails, what was
// copied before it stays in dest.
bool GOXMPToolkit::DuplicateSubtree(void* source, void* dest, const std::string& ns, const std::string& sourcePath,
                                    const std::string& destPath, int32_t& error) {
    // A whole tree holds properties of any schema.
    void* iterator = NewIterator(source, sourcePath.empty() ? std::string() : ns, 0, error, sourcePath);
    if (!iterator) return false;
    // Frees the iterator on each way out, including the returns from inside the loop.
    std::unique_ptr<void, void (*)(void*)> owned(iterator, &GOXMPToolkit::FreeIterator);
    std::string nodeNs, path, value;
    uint32_t options = 0;
    while (IteratorNext(iterator, nodeNs, path, value, options, error)) {
        // The schema node itself.
        if (path.empty()) continue;
        std::string target;
        if (sourcePath.empty()) {
            // With a destination "VP2:copy", the top-level "dc:title" becomes "VP2:copy/dc:title".
            target = destPath.empty() ? path : destPath + "/" + path;
        } else {
            if (path.compare(0, sourcePath.size(), sourcePath) != 0) continue;
            // The part below the source node. For source "VP2:sessions[2]", the path
            // "VP2:sessions[2]/VP2:start_byte" leaves "/VP2:start_byte"; the source node itself
            // leaves an empty rest.
            const std::string rest = path.substr(sourcePath.size());
            if (destPath.empty()) {
                // The source node's own form and qualifiers have no place
                // at the top level; its fields do, its items do not.
                if (rest.empty() || rest.compare(0, 2, "/?") == 0) continue;
                // An array item leaves a rest that starts with "[", which has no name of its own
                // to stand under at the top level.
                if (rest[0] != '/') {
                    error = kBadXPath;
                    return false;
                }
                // Drops the slash, so "/VP2:start_byte" becomes the top-level property
                // "VP2:start_byte".
                target = rest.substr(1);
            } else {
                target = destPath + rest;
            }
        }
        std::string targetNs;
        // The schema passed to SetProperty has to fit the first step of the new path, which may
        // differ from the source's: the destination or a lifted field can have another prefix. The
        // prefix therefore has to be registered.
        if (!XMPToolkitFirstStepNamespace(target, targetNs, error)) return false;
        // A struct or array is created empty with its form bits, and its children follow as later
        // nodes, since the iterator gives a parent before its children. Simple nodes and
        // qualifiers are written with their value and no form bits.
        const uint32_t form = (options & kIsQualifier) != 0 ? 0 : (options & (kStruct | kArrayForms));
        if (!SetProperty(dest, targetNs, target, form != 0 ? std::string() : value, form, error)) return false;
    }
    // The loop also ends when the iterator fails, and only error tells that from a finished copy.
    return error == 0;
}

bool GOXMPToolkit::ToUTC(Date& date) {
    time_t epoch = 0;
    std::tm fields{};
    // Both conversions come before the first write, so a date that cannot be converted is left
    // unchanged. As an example, 00:30 on 1 January 2024 at +02:00 becomes 22:30 on 31 December
    // 2023.
    if (!XMPToolkitEpoch(date, epoch) || !gmtime_r(&epoch, &fields)) return false;
    XMPToolkitFromFields(fields, date);
    // The old offset no longer belongs to the new fields; if it stayed, a second conversion would
    // subtract it again.
    date.tzSign = 0;
    date.tzHour = 0;
    date.tzMinute = 0;
    return true;
}

bool GOXMPToolkit::ToLocalTime(Date& date) {
    time_t epoch = 0;
    std::tm fields{};
    // localtime_r need not read the zone settings itself, so they are loaded here first.
    tzset();
    if (!XMPToolkitEpoch(date, epoch) || !localtime_r(&epoch, &fields)) return false;
    XMPToolkitFromFields(fields, date);
    // The offset in force at that moment, daylight saving included, so two dates of one year can
    // get different offsets.
    const long offset = fields.tm_gmtoff;
    const long magnitude = offset < 0 ? -offset : offset;
    // The sign is kept apart and hour and minute are never negative: -12600 seconds gives sign -1,
    // hour 3 and minute 30.
    date.tzSign = offset < 0 ? -1 : (offset > 0 ? 1 : 0);
    date.tzHour = static_cast<int32_t>(magnitude / 3600);
    date.tzMinute = static_cast<int32_t>((magnitude % 3600) / 60);
    return true;
}
