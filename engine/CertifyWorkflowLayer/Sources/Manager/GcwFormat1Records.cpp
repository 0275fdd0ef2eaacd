/*
 * Computes the 20-byte document stamp and converts it to and from its stored array of numbers,
 * overwrites the version digits in the saved file's header, and adds version changes and file
 * mappings to history dictionaries. The header patch works in place, so it depends on the new text
 * being as wide as the old. Dictionary reads go through GcwHistoryValues, so a stored value of the
 * wrong type counts as missing and is replaced when a container is needed.
 */
#include "GcwFormat1Records.h"

#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAPDFFile.h"
#include "GAString.h"
#include "GFileInStream.h"
#include "GException.h"
#include "GMD4Digest.h"
#include "GName.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwPDFFileElement.h"
#include "GcwStreamFilters.h"

namespace {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;

// Whether "Stamp" comes before "StampChanges" in the dictionary's order.
bool GcwStampFirst(const GADict& dict) {
    GADictIterator keys(dict);
    GName key("");
    const GName stamp(K::kStamp), changes(K::kStampChanges);
    while (keys.NextKey(key)) {
        if (key == stamp) return true;
        if (key == changes) return false;
    }
    // With neither key present the order counts as right, which also ends the loop in
    // RecordVersionChange.
    return true;
}

}  // namespace

namespace GcwFormat1Records {

const uint8_t kDocumentStampMask[4] = {0x5A, 0xC3, 0x17, 0x8E};

void ComputeDocumentStamp(const GADoc& doc, GBuffer& out) {
    GBuffer plain;
    GcwHistoryCheckSumGenerator(doc).Generate(plain);
    GMD4Digest digest;
    digest.Update(plain);
    uint8_t e[16];
    digest.Final(e);
    out = plain;
    out.SetLength(20);
    for (int j = 0; j < 4; ++j) {
        // Folds the 16 digest bytes into four: byte 16 of the stamp is e[0] ^ e[4] ^ e[8] ^ e[12]
        // ^ mask[0], byte 17 starts from e[1], and so on up to byte 19.
        out.Data()[16 + j] = static_cast<uint8_t>(e[j] ^ e[4 + j] ^ e[8 + j] ^ e[12 + j] ^ kDocumentStampMask[j]);
    }
}

GAArray DocumentStampArray(const GADoc& doc, const GBuffer& stamp) {
    const GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < stamp.Length(); ++i) array.Append(GANumber(doc, stamp[i], kGADirect));
    return array;
}

bool ReadDocumentStamp(const GADict& history, GBuffer& out) {
    out = GBuffer();
    GAArray array;
    if (!V::GetArray(history, K::kStamp, array) || array.GetCount() != 20) return false;
    GBuffer stamp;
    for (int32_t i = 0; i < 20; ++i) {
        double value = -1;
        // The range tests come before the cast, which is undefined for a double that does not fit
        // the integer. The last test refuses fractions: 12.5 becomes 12 and differs, while 255
        // passes.
        if (!V::GetNumber(array, i, value) || value < 0 || value > 255 || value != static_cast<int32_t>(value))
            return false;
        stamp.AppendByte(static_cast<uint8_t>(value));
    }
    out = stamp;
    return true;
}

std::string HeaderVersionText(int32_t major, int32_t minor) {
    // An unset version is written as 1.3; a 2.0 keeps its 0.
    const bool unsetMinor = minor < 0 || (minor == 0 && major < 2);
    // Major 0 and minor 0 give "1.3", as do 1 and 0; 1 and 7 give "1.7", and 2 and 0 give "2.0".
    return std::to_string(major <= 0 ? 1 : major) + "." + std::to_string(unsetMinor ? 3 : minor);
}

bool HeaderCarriesVersion(const GADoc& doc, int32_t major, int32_t minor, int64_t& offset) {
    GAPDFFile* file = doc.GetPDFFile();
    int32_t length = 0;
    // Only the width is compared, not the digits: a "1.4" header accepts 1.7, both three bytes.
    // Text of another width would overwrite the bytes after the digits or leave old digits behind.
    return file && GcwPDFFileElement::FindHeaderDigits(*file, offset, length) &&
           static_cast<size_t>(length) == HeaderVersionText(major, minor).size();
}

bool PatchHeaderVersion(const GADoc& doc, int32_t major, int32_t minor) {
    int64_t at = -1;
    if (!HeaderCarriesVersion(doc, major, minor, at)) return false;
    GAPDFFile* file = doc.GetPDFFile();
    const std::string text = HeaderVersionText(major, minor);
    const int64_t saved = file->GetPosition();
    file->Seek(at);
    const bool written = file->Write(GBuffer(text.c_str())) == static_cast<int32_t>(text.size());
    file->Seek(saved);
    return written;
}

bool RecordVersionChange(const GAStream& record, int32_t oldMinor, int32_t newMinor) {
    try {
        GADict dict;
        record.GetDict(dict);
        const GADoc doc = dict.GetDoc();
        const GADict change(doc, kGAIndirect);
        change.Put(GName("Type"), GAName(doc, GBuffer("Version"), kGADirect));
        change.Put(GName("OldMinor"), GANumber(doc, oldMinor, kGADirect));
        change.Put(GName("NewMinor"), GANumber(doc, newMinor, kGADirect));
        GAArray changes;
        if (!V::GetArray(dict, K::kStampChanges, changes)) {
            changes = GAArray(doc, kGAIndirect);
            dict.Put(GName(K::kStampChanges), changes);
        }
        changes.Append(change);
        if (!dict.Has(GName(K::kStamp))) return true;
        std::vector<GName> added;
        // Adding keys can change the order in which the dictionary lists its entries, so dummies
        // go in until "Stamp" comes before "StampChanges" or kMaxDummyKeys is reached. They are
        // removed again below. The result true tells that the change was recorded, not that this
        // order was reached.
        while (!GcwStampFirst(dict) && static_cast<int32_t>(added.size()) < kMaxDummyKeys) {
            const GName dummy(("DummyKey" + std::to_string(added.size())).c_str());
            dict.Put(dummy, GABool(doc, true, kGADirect));
            added.push_back(dummy);
        }
        for (auto it = added.rbegin(); it != added.rend(); ++it) dict.Remove(*it);
        return true;
    } catch (const GException&) {
        return false;
    }
}

std::string AddFileMapping(const GADict& history, const GPathName& file, const GPathName& base,
                           std::set<std::string>& used, int32_t mode, const GAObject& filter) {
    const GADoc doc = history.GetDoc();
    std::string key;
    // Takes the lowest number not in `used`: with FID0 and FID1 taken, the key is FID2. The
    // mapping itself is not consulted, so `used` must already hold its keys, or the Put at the end
    // replaces an entry.
    for (int32_t n = 0;; ++n) {
        key = "FID" + std::to_string(n);
        if (used.insert(key).second) break;
    }
    GADict mapping;
    if (!V::GetDict(history, "FileMapping", mapping)) {
        mapping = GADict(doc, kGAIndirect);
        history.Put(GName("FileMapping"), mapping);
    }
    // Mode 0 drops the embedded file data from the entries already mapped, mode 1 embeds the new
    // file's data, and other modes do neither. The entries are collected first, so nothing is
    // removed while the iterator runs.
    if (mode == 0) {
        GADictIterator entries(mapping);
        GName name("");
        GAObject value;
        std::vector<GADict> held;
        while (entries.Next(name, value)) {
            if (value.GetType() == kGADict) held.push_back(GADict(value));
        }
        for (const GADict& entry : held) entry.Remove(GName("FileStream"));
    }
    const GADict entry(doc, kGAIndirect);
    GPathName relative = file;
    try {
        relative = file.MakeRelative(base.GetParent());
    } catch (const GException&) {
        // Another volume: the full path stands for both.
    }
    entry.Put(GName("RelativeDIPath"), GAString(doc, relative.GetString(), kGADirect));
    entry.Put(GName("DIPath"), GAString(doc, file.GetString(), kGADirect));
    if (mode == 1) {
        GFileInStream bytes(file);
        const GADict streamDict(doc, kGADirect);
        entry.Put(GName("FileStream"), GAStream(doc, streamDict, bytes, GcwEncodingFilters(doc, filter), 0));
    }
    // The entry goes in only when complete, so an exception raised while building it leaves the
    // mapping without it, though its key stays in `used`.
    mapping.Put(GName(key.c_str()), entry);
    return key;
}

}  // namespace GcwFormat1Records
