#pragma once
// What stored action lists and profiles share besides the lock: their
// loading tests, dates compared as the texts they are stored as, and the
// deep copy of a root dictionary.
#include <cstdint>
#include <functional>
#include <memory>

class GADict;
class GBuffer;
class GDate;
class GPathName;
class GString;
class GfmFile;

// Whether `dict` holds the name `value` under `key`.
bool GmIsName(const GADict& dict, const char* key, const char* value);
// The same PDF date text, zone included.
bool GmSameDateText(const GDate& a, const GDate& b);
// Every key of `from` into `to`, each value deeply copied into the
// document of `to`.
void GmCopyKeys(const GADict& from, const GADict& to);

// A file of the stored object's kind over a path, new or opened.
using GmFileMaker = std::function<std::unique_ptr<GfmFile>(const GPathName& path, bool createNew)>;
// Writes a plain copy of a stored object (made by `fill` in a new file of
// its kind) to a private temporary file and enciphers that file into the
// lock keys of `root`. The plain file is deleted on every path; engine
// exceptions give false.
bool GmLockThroughFile(const GADict& root, int32_t lockMode, const GBuffer& passwordDigest, const GmFileMaker& make,
                       const std::function<bool(GfmFile&)>& fill);
// Deciphers the lock keys of `root` into a private temporary file, opens it
// as a file of the object's kind and hands it to `adopt`; `passwordDigest`
// gets the stored digest. Damaged or foreign keys give false.
bool GmUnlockThroughFile(const GADict& root, int32_t lockMode, GBuffer& passwordDigest, const GmFileMaker& make,
                         const std::function<bool(GfmFile&)>& adopt);
