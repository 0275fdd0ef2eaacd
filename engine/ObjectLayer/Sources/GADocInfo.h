#pragma once
// Recognises the engine's own kinds of PDF documents (report databases,
// annotated reports, action-list and job-profile databases, certified
// workflows, output intent templates, documents with an edit log) by the
// entries of the private dictionary under the catalog ("ZQRN:Palvenne"), by
// the Info dictionary's Creator and Producer and by the file type of the
// document's path. The tests only read: a missing or wrongly typed entry
// makes them false. Reading the catalog may create an empty one in a
// writable document.
#include <cstdint>

class GADoc;

// What GAGetDocumentKind answers.
enum GADocumentKind : int32_t {
    kGADocMadeByQuiselOrMorrant = 0,
    kGADocReportDatabaseDict = 1,
    kGADocReportDatabaseStream = 2,
    kGADocWithEditLog = 3,
    kGADocOther = 4,
    kGADocActionListDatabase = 5,
    kGADocJobProfile = 6,
    kGADocCertifiedWorkflow = 7,
    kGADocPDFPackage = 8,
    kGADocAnnotatedReport = 9,
    kGADocOutputIntentTemplate = 10,
    kGADocActionListDatabaseFile = 11,
    kGADocLibraryColorFile = 12
};

// The private dictionary has "EditLog".
bool GAHasEditLog(const GADoc& doc);
// The private dictionary has "PDFPackage".
bool GAIsPDFPackage(const GADoc& doc);
// The private "Wayhold" dictionary's "ActionListDatabase" is an array.
bool GAIsActionListDatabase(const GADoc& doc);
// An action-list database saved as a global change file.
bool GAIsActionListDatabaseFile(const GADoc& doc);
// The document's file is a library colour file.
bool GAIsLibraryColorFile(const GADoc& doc);
// A job profile ("JobProfile" or "JobProfile2", or a job profile database
// under "Wayhold") without a report database.
bool GAIsJobProfileDocument(const GADoc& doc);
// The private "VarnetWF" entry is a dictionary.
bool GAHasVarnetWF(const GADoc& doc);
// The private "OutputIntentTemplate" entry is a dictionary.
bool GAHasOutputIntentTemplate(const GADoc& doc);

// The document's kind (GADocumentKind); the first rule that applies decides.
int32_t GAGetDocumentKind(const GADoc& doc);
// The kind is that of a report database in dictionary form, respectively
// in stream form.
bool GAIsReportDatabaseDict(const GADoc& doc);
bool GAIsReportDatabaseStream(const GADoc& doc);
