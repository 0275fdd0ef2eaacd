#pragma once
// What the session manager itself keeps of the format-1 history beside the
// session records: the document stamp of the history dictionary, the
// header version digits patched after a save, and the record of a changed
// header version in the newest session record.
#include <cstdint>
#include <set>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GPathName.h"

namespace GcwFormat1Records {

// The program's own mask of the stamp's check value (bytes 16 to 19), the
// one definition for whoever writes or checks it.
extern const uint8_t kDocumentStampMask[4];

// The 20 bytes over the document's file as stored: the plain stamp of the
// whole file, then per byte j of 0..3 the XOR of bytes j, 4+j, 8+j, 12+j of
// the MD4 of those 16 bytes and mask byte j.
void ComputeDocumentStamp(const GADoc& doc, GBuffer& out);
// The stamp as an array of 20 direct numbers of the document.
GAArray DocumentStampArray(const GADoc& doc, const GBuffer& stamp);
// "Stamp" of the history dictionary: exactly 20 numbers, each 0 to 255.
bool ReadDocumentStamp(const GADict& history, GBuffer& out);

// The header version text of a version: "major.minor", "1" for a major of
// 0 or less, "3" for a negative minor or one of 0 below version 2.
std::string HeaderVersionText(int32_t major, int32_t minor);
// Whether the header of the document's file can carry the version: it has
// version digits (after "%PDF-", or after " PDF-" on a "%!PS-Adobe-" header
// line) exactly as wide as the version's text, which then overwrites them
// without touching the bytes after them. Outputs where the digits lie.
bool HeaderCarriesVersion(const GADoc& doc, int32_t major, int32_t minor, int64_t& offset);
// Overwrites the header's version digits of the saved file in place with
// the version's text when the header carries it; whether it patched.
bool PatchHeaderVersion(const GADoc& doc, int32_t major, int32_t minor);

// Appends {"Type": /Version, "OldMinor", "NewMinor"} to the record's
// "StampChanges" and sees that the written dictionary lists "Stamp" before
// it: keys "DummyKey0", "DummyKey1", ... are added until the dictionary's
// order has "Stamp" first (a bounded number of tries), then all are removed.
// False, abandoned without error, on an engine exception.
bool RecordVersionChange(const GAStream& record, int32_t oldMinor, int32_t newMinor);
// The most dummy keys RecordVersionChange adds.
constexpr int32_t kMaxDummyKeys = 64;

// A new entry of the history's "FileMapping" (made when missing) for an
// earlier file `file` of the document saved at `base`, under "FID" and the
// smallest number whose key is not in `used` (which gets it): its
// "RelativeDIPath" (relative to base's folder on the same volume, else the
// full path) and "DIPath". Mode 0 drops the embedded bytes of every entry;
// mode 1 embeds the file's bytes as "FileStream", encoded with `filter`
// (a "Filter" value, may be null) and keeps those of the other entries;
// other modes write paths only. The key.
std::string AddFileMapping(const GADict& history, const GPathName& file, const GPathName& base,
                           std::set<std::string>& used, int32_t mode, const GAObject& filter);

}  // namespace GcwFormat1Records
