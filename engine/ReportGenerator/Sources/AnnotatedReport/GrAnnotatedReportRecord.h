#pragma once
// What marks a copy as an annotated report, for the readers of the report
// file (nothing in the system reads it back): the dictionary
// "AnnotatedReport" in the copy's private dictionary "ZQRN:Palvenne", with
// the record's version, the security chosen, the entries a restore of the
// unannotated document needs, the length of the unannotated part, the
// checksum stamp of the finished file and, for a certified document, its
// certified history archived as a small PDF file.
//
// An annotated report that is not viewing-only is the preflighted file
// (saved once in full when that was asked) followed by one incremental
// update: cut at "EditDocumentLength" bytes it is the file as it was
// before the annotation. The stamp's 24 numbers are the MD5 digest of the
// file without the stamp's 95 bytes and the file's length, written over a
// placeholder of 24 numbers 999 after the save.
//
// Engine exceptions pass to the caller.
#include <cstdint>

#include "GADict.h"

class GADoc;
class GAArray;
class GName;
class GODocument;

namespace GrAnnotatedReportSupport {

// The version that "AnnotatedReportVersion" holds.
constexpr double kRecordVersion = 1.0;

// The "AnnotatedReport" dictionary, made (indirect) when the private
// dictionary has none or holds another kind of object there.
GADict GetAnnotatedReportDict(const GADoc& document);
// Its "AnnotatedReportStamp" array, made (indirect) in the same way.
GAArray GetStampArray(const GADoc& document);

void RecordVersion(const GADoc& document);
// /LowResolutionPrintingAllowed for 0, /EditingNotAllowed for 1; nothing
// for any other value.
void RecordSecurity(const GADoc& document, int32_t security);
// "RestoreEditDocumentKeys": the report's entries of the private
// dictionary and the catalog's "PageMode", as they are now.
void RecordRestoreEntries(const GADoc& document);
// The source's value of the key into the target: removed when the source
// has none, a direct value deep-copied, an indirect one shared.
void CopyEntry(const GADict& source, const GADict& target, const GName& key);
// "VarnetWFHistory": a one-page PDF file that holds the copy's certified
// history and the record "Created Annotated Report".
void ArchiveHistory(GODocument& copy);
// "EditDocumentLength" = length, then an incremental save of the document
// over its own file, stamped.
void SaveWithStamp(const GADoc& document, int64_t length);
// Whether the certify workflow takes the document for certified; false
// without a workflow.
bool IsCertified(const GADoc& document);

}  // namespace GrAnnotatedReportSupport
