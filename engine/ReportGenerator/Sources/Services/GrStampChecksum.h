#pragma once
// The checksum stamp of an annotated report. Before the report is saved its
// stamp object, an array, is filled with 24 numbers 999 (which the file
// writer writes as "999" separated by single blanks: 95 characters from the
// array's first element on). After the save those 95 bytes are found in the
// file and overwritten by the checksum of the file without them: the 16
// bytes of its MD5 digest and the file's length as eight bytes, least
// significant first, each byte written as a number right-aligned in three
// characters, the 24 separated by single blanks. The replacement has the
// placeholder's length, so no offset of the file changes.
#include <cstdint>

#include "GADoc.h"

class GAArray;
class GAObject;
class GBuffer;

// The saved document twice: the first locates the stamp object, the second
// reaches the document's file. Both hold a counted reference.
struct StampDocumentPair {
    StampDocumentPair(const GADoc& locating, const GADoc& file) : first(locating), second(file) {}
    GADoc first;
    GADoc second;
};

constexpr int32_t kStampNumberCount = 24;
constexpr int32_t kStampTextLength = 95;

// Replaces the elements of the array by the 24 placeholder numbers.
bool FillStampPlaceholder(const GADoc& document, const GAArray& array);

// The file offset of the first element of the stamp object: after
// "<number> <generation> obj", the array's "[" and the blanks after it
// (none or more); -1 for an object that has no bytes of its own in the file
// (direct, or inside an object stream), a document without file, or other
// bytes at the object's place.
int64_t FindStampPlaceholder(const StampDocumentPair& pair, const GAObject& stamp);

// The 24 checksum bytes of the file without the 95 bytes at `offset`
// (replacing `out`); false when the file does not reach past them.
bool DigestFileWithoutPlaceholder(const StampDocumentPair& pair, int64_t offset, GBuffer& out);

// Writes the checksum over the placeholder; false, with the file unchanged,
// when the stamp object cannot be found or its 95 bytes are not the
// placeholder (a stamp written before, or a file saved otherwise).
bool WriteStampChecksum(const StampDocumentPair& pair, const GAObject& stamp);

// The text of the checksum bytes (replacing `out`): each byte as a decimal
// number right-aligned in three characters, separated by single blanks;
// 95 characters for 24 bytes.
void FormatStampChecksum(const GBuffer& checksum, GBuffer& out);
// The placeholder as the file holds it.
void StampPlaceholderText(GBuffer& out);
