/*
 * Moves tagged byte strings between memory, the history's XMP and a store of private data. Writing
 * a struct item picks the field from the item's kind, and reading finds the kind again from the
 * one value field present. The bytes of a reference go to the store before the item takes on their
 * id, so the XMP carries just that id. After a history is written, the ids still in use can be
 * gathered from its data and the store swept against them. Items hold a bare pointer to their
 * store, which must outlive them.
 */
#include "VP2DataItem.h"

#include <chrono>

#include "GOXMPToolkit.h"
#include "VP2Base64.h"
#include "VP2Exception.h"
#include "VP2PrivateDataReaderWriter.h"
#include "VP2XMPAccess.h"

namespace {

// The toolkit's option bit of a struct value.
constexpr uint32_t kVP2StructValue = 0x100;

const char kVP2Tag[] = "tag";
const char kVP2Text[] = "text";
const char kVP2Base64[] = "base64";
const char kVP2Ref[] = "ref";

// With prefix "VP2", item "VP2:sessions[2]/VP2:data[1]" and field "tag" this gives
// "VP2:sessions[2]/VP2:data[1]/VP2:tag".
std::string VP2FieldPath(const std::string& prefix, const std::string& itemPath, const char* field) {
    return itemPath + "/" + prefix + ":" + field;
}

// Whether the field exists; its value in `value`.
bool VP2GetField(void* xmp, const std::string& ns, const std::string& path, std::string& value) {
    uint32_t options = 0;
    int32_t error = 0;
    // The toolkit's answer for an absent property is a failure like any
    // other; only asking first tells the two apart.
    if (!GOXMPToolkit::Has(xmp, ns, path, error)) {
        // A false answer with error 0 means the property is absent, which a caller may accept; any
        // other code is a failure and is raised.
        if (error != 0) VP2::ThrowToolkitError(error);
        value.clear();
        return false;
    }
    if (GOXMPToolkit::GetProperty(xmp, ns, path, value, options, error)) {
        // Only simple values are text; a struct or an array here is the
        // wrong form.
        if ((options & (kVP2StructValue | GOXMPToolkit::kUnordered | GOXMPToolkit::kOrdered |
                        GOXMPToolkit::kAlternative)) != 0) {
            throw VP2::PropertyException(VP2::PropertyException::kWrongForm, path);
        }
        return true;
    }
    // This call must not return, because no result follows it.
    VP2::ThrowToolkitError(error);
}

void VP2SetField(void* xmp, const std::string& ns, const std::string& path, const std::string& value) {
    int32_t error = 0;
    if (!GOXMPToolkit::SetProperty(xmp, ns, path, value, GOXMPToolkit::kReplace, error)) VP2::ThrowToolkitError(error);
}

void VP2DeleteField(void* xmp, const std::string& ns, const std::string& path) {
    int32_t error = 0;
    GOXMPToolkit::Delete(xmp, ns, path, error);
}

}  // namespace

namespace VP2 {

DataItem::DataItem(const std::string& bytes, Kind kind, PrivateDataReaderWriter* store) {
    SetBytes(bytes, kind, store);
}

void DataItem::SetBytes(const std::string& bytes, Kind kind, PrivateDataReaderWriter* store) {
    std::string value = bytes;
    if (kind == kReference) {
        // A null store falls back to the default one for this write, while fStore keeps the null,
        // so that later reads take the same fallback through Store().
        PrivateDataReaderWriter& target = store ? *store : DefaultDataReaderWriter::Instance();
        value = FreshPrivateDataId(target);
        target.Write(value, bytes);
    }
    // Only a complete write changes the item.
    fValue.swap(value);
    fKind = kind;
    fStore = store;
}

void DataItem::SetReference(const std::string& id, PrivateDataReaderWriter* store) {
    // Nothing is looked up here; whether the store holds the id shows when GetBytes reads it.
    fValue = id;
    fKind = kReference;
    fStore = store;
}

void DataItem::GetBytes(std::string& out) const {
    if (fKind != kReference) {
        out = fValue;
        return;
    }
    Store().Read(fValue, out);
}

PrivateDataReaderWriter& DataItem::Store() const { return fStore ? *fStore : DefaultDataReaderWriter::Instance(); }

std::string FreshPrivateDataId(PrivateDataReaderWriter& store, std::mt19937& generator) {
    std::set<std::string> stored;
    store.Enumerate(stored);
    // Unsigned, so that counting past the largest number wraps instead of
    // overflowing.
    uint32_t n = static_cast<uint32_t>(generator());
    // If the generator gives 41 and the store holds "41" and "42", the loop ends on "43"; after
    // 4294967295 it goes on with 0.
    std::string candidate = std::to_string(n);
    while (stored.count(candidate) != 0) candidate = std::to_string(++n);
    return candidate;
}

std::string FreshPrivateDataId(PrivateDataReaderWriter& store) {
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return FreshPrivateDataId(store, generator);
}

void CollectReferences(const DataMap& data, std::set<std::string>& ids) {
    for (const auto& entry : data) {
        if (entry.second.GetKind() == DataItem::kReference) ids.insert(entry.second.GetValue());
    }
}

void CleanUpPrivateData(const std::set<std::string>& referenced, PrivateDataReaderWriter& store) {
    try {
        // The ids are listed into a set of their own first, so that the deletions do not disturb a
        // running enumeration.
        std::set<std::string> stored;
        store.Enumerate(stored);
        for (const std::string& id : stored) {
            if (referenced.count(id) == 0) store.Delete(id);
        }
    } catch (const Exception&) {
        // A history without a store of private data has nothing to clean.
    }
}

void WriteDataStruct(void* xmp, const std::string& ns, const std::string& prefix, const std::string& itemPath,
                     const std::string& tag, const DataItem& item) {
    VP2SetField(xmp, ns, VP2FieldPath(prefix, itemPath, kVP2Tag), tag);
    // The order must match the numbers of DataItem::Kind, since the kind serves as the index of
    // the field to keep: a base64 item has kind 1, so "base64" is set while "text" and "ref" go.
    const char* const fields[] = {kVP2Text, kVP2Base64, kVP2Ref};
    const int32_t kept = item.GetKind();
    for (int32_t i = 0; i < 3; ++i) {
        const std::string path = VP2FieldPath(prefix, itemPath, fields[i]);
        if (i != kept) {
            // An item that had another kind before would otherwise keep its old field, and
            // ReadDataStruct refuses a struct with two value fields.
            VP2DeleteField(xmp, ns, path);
        } else {
            VP2SetField(xmp, ns, path, kept == DataItem::kBase64 ? EncodeBase64(item.GetValue()) : item.GetValue());
        }
    }
}

void ReadDataStruct(void* xmp, const std::string& ns, const std::string& prefix, const std::string& itemPath,
                    PrivateDataReaderWriter* store, DataMap& data) {
    {
        std::string ignored;
        uint32_t options = 0;
        int32_t error = 0;
        if (!GOXMPToolkit::Has(xmp, ns, itemPath, error)) {
            if (error != 0) VP2::ThrowToolkitError(error);
            throw PropertyException(PropertyException::kWrongForm, itemPath);
        }
        if (!GOXMPToolkit::GetProperty(xmp, ns, itemPath, ignored, options, error)) VP2::ThrowToolkitError(error);
        if ((options & kVP2StructValue) == 0) throw PropertyException(PropertyException::kWrongForm, itemPath);
    }
    std::string tag;
    if (!VP2GetField(xmp, ns, VP2FieldPath(prefix, itemPath, kVP2Tag), tag)) {
        throw PropertyException(PropertyException::kRequiredPropertyMissing, VP2FieldPath(prefix, itemPath, kVP2Tag));
    }
    std::string text, base64, ref;
    const bool hasText = VP2GetField(xmp, ns, VP2FieldPath(prefix, itemPath, kVP2Text), text);
    const bool hasBase64 = VP2GetField(xmp, ns, VP2FieldPath(prefix, itemPath, kVP2Base64), base64);
    const bool hasRef = VP2GetField(xmp, ns, VP2FieldPath(prefix, itemPath, kVP2Ref), ref);
    // The flags add up to 1 only when just one value field exists. With none, or with both "text"
    // and "ref", the kind could not be told, so the item counts as malformed.
    if (static_cast<int>(hasText) + static_cast<int>(hasBase64) + static_cast<int>(hasRef) != 1) {
        throw PropertyException(PropertyException::kWrongForm, itemPath);
    }
    DataItem item;
    if (hasText) {
        item.SetBytes(text, DataItem::kText, store);
    } else if (hasBase64) {
        std::string bytes;
        if (!DecodeBase64(base64, bytes)) {
            // What the toolkit's own decoder reports for text that is no base64.
            XMPError error;
            error.id = GOXMPToolkit::kBadValue;
            error.message = "Invalid base64 text at " + VP2FieldPath(prefix, itemPath, kVP2Base64);
            throw XMPException(error);
        }
        item.SetBytes(bytes, DataItem::kBase64, store);
    } else {
        // SetBytes would be wrong for a reference here, because it would store the id itself as
        // new private data under a fresh id.
        item.SetReference(ref, store);
    }
    data.emplace(tag, item);
}

}  // namespace VP2
