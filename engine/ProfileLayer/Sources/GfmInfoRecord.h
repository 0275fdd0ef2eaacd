#pragma once
// Information records: what an entry of the file database, a link file, a
// folder's sorting file and a database cache store about a thing on disk, as
// named texts. Their text form is a block of quoted pairs between the lines
// "#BEGINDICT" and "#ENDDICT"; the file's text reader and writer supply the
// encoding. Also the naming rules for new files and folders.
//
// Records come from files that anyone may have written, so the reader
// bounds what one block may hold and the file readers bound the files.
#include <cstdint>

#include "GDict.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"

class GBin2TextStream;
class GText2BinStream;

typedef GDict<GName, GString> GfmInfoRecord;

// Limits of one block read from a file.
constexpr int32_t kGfmMaxRecordPairs = 4096;
constexpr int32_t kGfmMaxRecordKeyUnits = 1024;
constexpr int32_t kGfmMaxRecordValueUnits = 4 << 20;

// The record as one text block, each line ending in CR LF.
void WriteInfoText(const GfmInfoRecord& record, GText2BinStream& writer);
// Empties the record and reads one block into it; false when the data holds
// no complete block or a block exceeds the limits above (pairs read before
// the failure stay in the record).
bool ReadInfoText(GfmInfoRecord& record, GBin2TextStream& reader);

// Record access by key text.
void GfmSetInfo(GfmInfoRecord& record, const char* key, const GString& value);
bool GfmGetInfo(const GfmInfoRecord& record, const char* key, GString& out);
bool GfmHasInfo(const GfmInfoRecord& record, const char* key);
void GfmRemoveInfo(GfmInfoRecord& record, const char* key);
// Sets the key when the value is not empty and removes it otherwise.
void GfmSetInfoIfNotEmpty(GfmInfoRecord& record, const char* key, const GString& value);

// The name with every character that no file name may hold replaced by "_".
// A name that would name the folder itself or its parent ("", ".", "..")
// has its dots replaced too, so that a name never leaves its folder.
GString GfmFileNameFrom(const GString& name);

// The next name of the series "Name", "Name (2)", "Name (3)"; a name that
// ends in "(n)" with n in decimal form counts on from n. With maxLength
// (not 0) the kept part is shortened so that the result fits.
GString NextNameVariant(const GString& name, int32_t maxLength);
// Shortens the path's last component to maxLength (not 0), then takes the
// next name variants of its base name until no file or folder holds the path.
void MakeUniqueName(GPathName& path, int32_t maxLength);

class GEncoding;

// The bytes of a file of at most maxBytes; false when it is missing, bigger
// or unreadable.
bool GfmReadSmallFile(const GPathName& path, int64_t maxBytes, GBuffer& out);
// Reads the first block of a record file in the encoding (UTF-16 files may
// begin with a byte-order mark); false as GfmReadSmallFile and ReadInfoText.
bool GfmReadRecordFile(const GPathName& path, const GEncoding* encoding, int64_t maxBytes, GfmInfoRecord& record);
// Writes records as text blocks into a new file at the path, replacing any
// file there. File-system errors throw.
void GfmWriteRecordFile(const GPathName& path, const GEncoding* encoding, const GfmInfoRecord* records,
                        int32_t count);
