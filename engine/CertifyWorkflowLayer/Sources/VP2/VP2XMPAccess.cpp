/*
 * Gives the history typed reading and writing of XMP properties on top of the toolkit's calls. An
 * XMPAccess works on one packet and one namespace; paths come from the helpers here, which put in
 * the prefixes settled by RegisterPrefixes. Readers first ask whether a property exists, then
 * check its form: absent optional values become empty results, absent required ones and wrong
 * forms a PropertyException, and toolkit failures an XMPException. The zone and data functions at
 * the end build on these to handle whole arrays of a structure.
 */
#include "VP2XMPAccess.h"

#include <sstream>

#include "GOXMPToolkit.h"
#include "VP2Exception.h"

namespace {

// Defaults that RegisterPrefixes may replace. They are process-wide, and a path is a plain string,
// so one built before the replacement keeps the old prefix.
std::string gVP2HistoryPrefix = "VP2";
std::string gVP2GWGPrefix = "gwg_vudurudiz";

// Every form other than kOrderedArray, kAnyArray included, maps to the unordered bit.
uint32_t VP2ArrayBits(VP2::ArrayForm form) {
    return form == VP2::kOrderedArray ? GOXMPToolkit::kOrdered : GOXMPToolkit::kUnordered;
}

}  // namespace

namespace VP2 {

const char* const kHistoryNamespace = "http://www.palvenne.com/ns/VarnetPDF/2.0/";
const char* const kGWGNamespace = "http://www.gwg.org/ns/gwg_vudurudiz_v1/";

// The suggested prefix is only a wish: a namespace already registered keeps the prefix it has. The
// toolkit's answer is therefore stored and used for all later paths, "VP2:" becoming "VP2". An
// empty answer leaves the default in place.
void RegisterPrefixes() {
    const std::pair<const char*, std::string*> both[] = {{kHistoryNamespace, &gVP2HistoryPrefix},
                                                         {kGWGNamespace, &gVP2GWGPrefix}};
    const char* const suggested[] = {"VP2", "gwg_vudurudiz"};
    for (int i = 0; i < 2; ++i) {
        std::string registered;
        int32_t error = 0;
        GOXMPToolkit::RegisterNamespace(both[i].first, suggested[i], registered, error);
        if (error != 0) ThrowToolkitError(error);
        // The toolkit answers with the prefix and its colon.
        if (!registered.empty() && registered.back() == ':') registered.pop_back();
        if (!registered.empty()) *both[i].second = registered;
    }
}

const std::string& HistoryPrefix() { return gVP2HistoryPrefix; }
const std::string& GWGPrefix() { return gVP2GWGPrefix; }

// Never returns, which callers rely on where a failed read would otherwise fall through to
// returning a value.
void ThrowToolkitError(int32_t error) {
    XMPError e;
    e.id = error;
    e.message = "XMP toolkit error " + std::to_string(error);
    throw XMPException(e);
}

std::string FieldPath(const std::string& structPath, const char* field) {
    return GOXMPToolkit::StructFieldPath(structPath, gVP2HistoryPrefix, field);
}

std::string GWGFieldPath(const std::string& structPath, const char* field) {
    return GOXMPToolkit::StructFieldPath(structPath, gVP2GWGPrefix, field);
}

std::string ItemPath(const std::string& arrayPath, int32_t index) {
    return GOXMPToolkit::ArrayItemPath(arrayPath, index);
}

// Top-level history properties only: with the default prefix, "x" gives "VP2:x". Properties of the
// other namespace need their own prefix.
std::string TopPath(const char* property) { return gVP2HistoryPrefix + ":" + property; }

// False means absent and nothing else; value and options are then reset, so a caller cannot
// mistake leftovers for a result. Failures throw.
bool XMPAccess::Get(const std::string& path, std::string& value, uint32_t& options) const {
    int32_t error = 0;
    // The toolkit's answer for an absent property is a failure like any
    // other; only asking first tells the two apart.
    if (!GOXMPToolkit::Has(fXMP, fNS, path, error)) {
        if (error != 0) ThrowToolkitError(error);
        value.clear();
        options = 0;
        return false;
    }
    VP2::CheckToolkit(GOXMPToolkit::GetProperty(fXMP, fNS, path, value, options, error), error);
    return true;
}

// Get without the value: a failed query throws instead of passing for an absent property.
bool XMPAccess::Exists(const std::string& path) const {
    int32_t error = 0;
    const bool has = GOXMPToolkit::Has(fXMP, fNS, path, error);
    if (error != 0) ThrowToolkitError(error);
    return has;
}

// A structure or array at the path is refused even when the property is optional. When it is
// required, an empty text counts as missing just like an absent one.
std::string XMPAccess::GetText(const std::string& path, bool required) const {
    std::string value;
    uint32_t options = 0;
    if (Get(path, value, options) && (options & (GOXMPToolkit::kStruct | GOXMPToolkit::kArrayForms)) != 0) {
        throw PropertyException(PropertyException::kWrongForm, path);
    }
    if (required && value.empty()) throw PropertyException(PropertyException::kRequiredPropertyMissing, path);
    return value;
}

int32_t XMPAccess::GetInteger(const std::string& path, bool required) const {
    // Absence has to be settled first, since only then is 0 a proper answer; after this, a failing
    // read is a real error.
    if (!Exists(path)) {
        if (required) throw PropertyException(PropertyException::kRequiredPropertyMissing, path);
        return 0;
    }
    int32_t value = 0;
    int32_t error = 0;
    if (!GOXMPToolkit::GetInteger(fXMP, fNS, path, value, error)) {
        // This error code is taken to mean that the path leads to something other than a simple
        // value, so it is reported as a wrong form. Other codes stay toolkit errors.
        if (error == GOXMPToolkit::kBadXPath) throw PropertyException(PropertyException::kWrongForm, path);
        ThrowToolkitError(error);
    }
    return value;
}

// Reads the number from the property's text, so GetText's rules on form and absence apply. Digits
// at the start suffice, "12 bytes" giving 12; text without a leading number, or one too large for
// 64 bits, gives 0.
int64_t XMPAccess::GetInteger64(const std::string& path, bool required) const {
    std::istringstream in(GetText(path, required));
    int64_t value = 0;
    if (!(in >> value)) return 0;
    return value;
}

// The result is in UTC, whatever zone the text names. An absent optional date gives an all-zero
// Time, the unset value.
Time XMPAccess::GetDate(const std::string& path, bool required) const {
    std::string ignored;
    uint32_t options = 0;
    Time time{};
    // The text itself is not used; this call serves to tell absence and to get the options for the
    // form check before the toolkit parses the date.
    if (!Get(path, ignored, options)) {
        if (required) throw PropertyException(PropertyException::kRequiredPropertyMissing, path);
        return time;
    }
    if ((options & (GOXMPToolkit::kStruct | GOXMPToolkit::kArrayForms)) != 0) {
        throw PropertyException(PropertyException::kWrongForm, path);
    }
    GOXMPToolkit::Date date;
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::GetDate(fXMP, fNS, path, date, error), error);
    // A date the system cannot place in time is as unreadable as bad text.
    VP2::CheckToolkit(GOXMPToolkit::ToUTC(date), GOXMPToolkit::kBadValue);
    // The fields of tm count years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    // Weekday and day of the year are not filled in and stay 0.
    time.tm_year = date.year - 1900;
    time.tm_mon = date.month - 1;
    time.tm_mday = date.day;
    time.tm_hour = date.hour;
    time.tm_min = date.minute;
    time.tm_sec = date.second;
    return time;
}

// Absent reads as false, so callers that must tell the two apart have to ask Exists as well.
bool XMPAccess::GetBool(const std::string& path) const {
    if (!Exists(path)) return false;
    bool value = false;
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::GetBool(fXMP, fNS, path, value, error), error);
    return value;
}

void XMPAccess::GetLangAlt(const std::string& path, bool required, LangAlt& out) const {
    // Cleared before anything can fail, so an earlier content never survives. If a later item is
    // malformed, the exception leaves the items read before it in place.
    out.Clear();
    std::string ignored;
    uint32_t options = 0;
    if (!Get(path, ignored, options)) {
        if (required) throw PropertyException(PropertyException::kRequiredPropertyMissing, path);
        return;
    }
    if ((options & GOXMPToolkit::kAltText) == 0) throw PropertyException(PropertyException::kWrongForm, path);
    int32_t error = 0;
    const int32_t count = GOXMPToolkit::CountArrayItems(fXMP, fNS, path, error);
    if (error != 0) ThrowToolkitError(error);
    // XMP array items count from 1, hence the inclusive upper bound.
    for (int32_t i = 1; i <= count; ++i) {
        const std::string item = ItemPath(path, i);
        const std::string lang = GOXMPToolkit::QualifierPath(item, "xml", "lang");
        std::string text, tag;
        uint32_t itemOptions = 0, langOptions = 0;
        // An item must be simple text and carry an xml:lang qualifier. One without a language
        // fails the whole property, as its text could not be assigned to any tag.
        if (!Get(item, text, itemOptions) || (itemOptions & (GOXMPToolkit::kStruct | GOXMPToolkit::kArrayForms)) != 0 ||
            !Get(lang, tag, langOptions)) {
            throw PropertyException(PropertyException::kWrongForm, item);
        }
        out.AppendItem(LangAlt::NormaliseTag(tag), text);
    }
}

// Returns the number of items, 0 for an absent optional array. With formErrors false, a property
// of another form also counts as 0, so the caller treats it as an empty array instead of failing.
int32_t XMPAccess::CountArray(const std::string& path, ArrayForm form, bool required, bool formErrors) const {
    std::string ignored;
    uint32_t options = 0;
    if (!Get(path, ignored, options)) {
        if (required) throw PropertyException(PropertyException::kRequiredPropertyMissing, path);
        return 0;
    }
    const uint32_t wanted = VP2ArrayBits(form);
    if ((options & wanted) == 0) {
        if (formErrors) throw PropertyException(PropertyException::kWrongForm, path);
        return 0;
    }
    int32_t error = 0;
    const int32_t count = GOXMPToolkit::CountArrayItems(fXMP, fNS, path, error);
    if (error != 0) ThrowToolkitError(error);
    return count;
}

void XMPAccess::SetText(const std::string& path, const std::string& value, bool writeEmpty) const {
    // Skipping an empty value leaves an older value at the path untouched. To clear one, delete
    // the property or pass writeEmpty.
    if (value.empty() && !writeEmpty) return;
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::SetProperty(fXMP, fNS, path, value, GOXMPToolkit::kReplace, error), error);
}

void XMPAccess::SetInteger(const std::string& path, int32_t value) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::SetInteger(fXMP, fNS, path, value, GOXMPToolkit::kReplace, error), error);
}

void XMPAccess::SetInteger64(const std::string& path, int64_t value) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::SetInteger64(fXMP, fNS, path, value, GOXMPToolkit::kReplace, error), error);
}

void XMPAccess::SetBool(const std::string& path, bool value) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::SetBool(fXMP, fNS, path, value, GOXMPToolkit::kReplace, error), error);
}

// The reverse of GetDate: the UTC fields get their calendar offsets back, 124 and 2 becoming 2024
// and 3, and are turned into local time before writing. An unset time is skipped unless writeUnset
// is given, leaving any date already there.
void XMPAccess::SetDate(const std::string& path, const Time& time, bool writeUnset) const {
    if (IsUnset(time) && !writeUnset) return;
    GOXMPToolkit::Date date;
    date.year = time.tm_year + 1900;
    date.month = time.tm_mon + 1;
    date.day = time.tm_mday;
    date.hour = time.tm_hour;
    date.minute = time.tm_min;
    date.second = time.tm_sec;
    VP2::CheckToolkit(GOXMPToolkit::ToLocalTime(date), GOXMPToolkit::kBadValue);
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::SetDate(fXMP, fNS, path, date, GOXMPToolkit::kReplace, error), error);
}

// Items are appended, not replaced, so an existing property at the path must be deleted first or
// the languages pile up. A value without items writes nothing, even with writeEmpty.
void XMPAccess::SetLangAlt(const std::string& path, const LangAlt& value, bool writeEmpty) const {
    if (value.HasNoText() && !writeEmpty) return;
    for (const LangAlt::Item& item : value.GetItems()) {
        int32_t error = 0;
        VP2::CheckToolkit(GOXMPToolkit::AppendArrayItem(fXMP, fNS, path,
                                               GOXMPToolkit::kAltText | GOXMPToolkit::kAlternative |
                                                   GOXMPToolkit::kOrdered | GOXMPToolkit::kUnordered,
                                               item.second, error),
                 error);
        // The qualifier is addressed through the last item, so it must follow its own append
        // directly; another append in between would put the tag on the wrong text.
        VP2::CheckToolkit(GOXMPToolkit::SetProperty(
                     fXMP, fNS, GOXMPToolkit::QualifierPath(ItemPath(path, GOXMPToolkit::kLastItem), "xml", "lang"),
                     item.first, 0, error),
                 error);
    }
}

void XMPAccess::AppendText(const std::string& arrayPath, ArrayForm form, const std::string& value) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::AppendArrayItem(fXMP, fNS, arrayPath, VP2ArrayBits(form), value, error), error);
}

// Appends an empty structure. Its fields are set afterwards through the last-item path, before the
// next structure is appended.
void XMPAccess::AppendStruct(const std::string& arrayPath, ArrayForm form) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::AppendArrayItem(fXMP, fNS, arrayPath, VP2ArrayBits(form), std::string(), error,
                                           GOXMPToolkit::kStruct),
             error);
}

// Unlike AppendStruct this passes no array form, only the position and the structure option for
// the new item.
void XMPAccess::InsertStruct(const std::string& arrayPath, int32_t index) const {
    int32_t error = 0;
    VP2::CheckToolkit(GOXMPToolkit::InsertArrayItem(fXMP, fNS, arrayPath, index, std::string(), GOXMPToolkit::kStruct, error),
             error);
}

void XMPAccess::Delete(const std::string& path) const {
    int32_t error = 0;
    // Deleting what is absent is no error of the history.
    if (!GOXMPToolkit::Has(fXMP, fNS, path, error)) return;
    VP2::CheckToolkit(GOXMPToolkit::Delete(fXMP, fNS, path, error), error);
}

// Adds to what zones already holds, without clearing it. An absent array adds nothing, an array of
// the wrong form throws, and an empty item is taken as an empty zone.
void ReadZones(const XMPAccess& x, const std::string& item, Zones& zones) {
    const std::string path = FieldPath(item, "zones");
    const int32_t count = x.CountArray(path, kAnyArray, false, true);
    for (int32_t i = 1; i <= count; ++i) zones.insert(x.GetText(ItemPath(path, i), false));
}

// Appends after any zones the structure already has; an empty set writes no array at all.
void WriteZones(const XMPAccess& x, const std::string& item, const Zones& zones) {
    for (const std::string& zone : zones) x.AppendText(FieldPath(item, "zones"), kAnyArray, zone);
}

// Each item is read into the same map. The store goes along with every item for data that is kept
// outside the XMP.
void ReadData(const XMPAccess& x, PrivateDataReaderWriter* store, const std::string& item, DataMap& data) {
    const std::string path = FieldPath(item, "data");
    const int32_t count = x.CountArray(path, kAnyArray, false, true);
    for (int32_t i = 1; i <= count; ++i) {
        ReadDataStruct(x.GetXMP(), kHistoryNamespace, HistoryPrefix(), ItemPath(path, i), store, data);
    }
}

void WriteData(const XMPAccess& x, const std::string& item, const DataMap& data) {
    const std::string path = FieldPath(item, "data");
    for (const auto& entry : data) {
        // The empty structure has to exist before its fields are written, because the path below
        // means whichever item is last at that moment.
        x.AppendStruct(path, kAnyArray);
        WriteDataStruct(x.GetXMP(), kHistoryNamespace, HistoryPrefix(), ItemPath(path, GOXMPToolkit::kLastItem),
                        entry.first, entry.second);
    }
}

}  // namespace VP2
