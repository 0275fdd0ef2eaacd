#pragma once
// The data that sessions and certificates of the version-2 history carry:
// named byte strings, inline as text or base64, or kept as referenced
// private data whose id alone goes into the XMP.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>

namespace VP2 {

class PrivateDataReaderWriter;

class DataItem {
public:
    enum Kind : int32_t { kText = 0, kBase64 = 1, kReference = 2 };

    DataItem() = default;
    // As SetBytes.
    DataItem(const std::string& bytes, Kind kind, PrivateDataReaderWriter* store);

    // Inline kinds keep the bytes. A reference writes them under a fresh id
    // of `store` (none: the default store, which refuses) and keeps the id.
    void SetBytes(const std::string& bytes, Kind kind, PrivateDataReaderWriter* store);
    // A reference to an id already stored.
    void SetReference(const std::string& id, PrivateDataReaderWriter* store);
    // Inline kinds: the value; a reference: what its store holds under it.
    void GetBytes(std::string& out) const;

    Kind GetKind() const { return fKind; }
    // The bytes, or the id of a reference.
    const std::string& GetValue() const { return fValue; }

private:
    // The store a reference is served by: the history's, or the default.
    PrivateDataReaderWriter& Store() const;

    std::string fValue;
    Kind fKind = kText;
    PrivateDataReaderWriter* fStore = nullptr;  // not owned
};

// Data entries by tag, in tag order.
typedef std::map<std::string, DataItem> DataMap;

// An id that `store` does not hold yet: the generator's next number in
// decimal, counted up past the ids already stored.
std::string FreshPrivateDataId(PrivateDataReaderWriter& store, std::mt19937& generator);
// The same with a generator seeded with the current time.
std::string FreshPrivateDataId(PrivateDataReaderWriter& store);

// Adds the id of every reference among the entries.
void CollectReferences(const DataMap& data, std::set<std::string>& ids);
// Deletes every stored id that is not among `referenced`. A store that
// refuses (a history without private data) ends this silently; engine
// errors of a real store pass on.
void CleanUpPrivateData(const std::set<std::string>& referenced, PrivateDataReaderWriter& store);

// A data entry as a struct item of a "data" array in the XMP object `xmp`
// (the XMP toolkit's packet): `ns` and `prefix` are the history's
// namespace, `itemPath` the struct item's path ("VP2:sessions[2]/VP2:data[1]").
// Writing sets "tag" and the field of the item's kind and deletes the two
// others.
void WriteDataStruct(void* xmp, const std::string& ns, const std::string& prefix, const std::string& itemPath,
                     const std::string& tag, const DataItem& item);
// Reads the struct item and adds its entry to `data` unless the tag is
// already there. References are served by `store`. A malformed item raises
// PropertyException 9 or 10 with the path at fault, an error of the toolkit
// XMPException (also for base64 text that does not decode).
void ReadDataStruct(void* xmp, const std::string& ns, const std::string& prefix, const std::string& itemPath,
                    PrivateDataReaderWriter* store, DataMap& data);

}  // namespace VP2
