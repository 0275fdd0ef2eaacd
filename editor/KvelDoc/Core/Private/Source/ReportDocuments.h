#pragma once
// Preflight reports as editable documents of their own: the engine writes a
// PDF report from a document's report database, and the report is opened as
// a new document named after the checked file. Every function answers null
// for a missing input; the engine library's errors pass to the caller.
#include <cstdint>

#include "FileSpec.h"
#include "Uni16String.h"

class GODocument;
class GrRDBHolder;

namespace KvelDoc {

class Document;

// The engine's part: a new engine document of the report the library makes
// from the database for the document, naming the profile of the active
// configuration (made through a temporary file of the private folder, gone
// when this returns), or null when it makes none.
GODocument* MakeEngineReport(GrRDBHolder* reportDatabase, GODocument* engineDocument);
// The report database the engine document keeps inside it, or null.
GrRDBHolder* ReadSavedReportDatabase(GODocument* engineDocument);
// The report database of the file for the engine document, or null.
GrRDBHolder* ReadReportDatabase(GODocument* engineDocument, const KvelSys::FileSpec& file);

// The engine document bound to the document, or null.
GODocument* GetEngineDocument(const Document& document);
// Owned by the caller; null without engine document or saved report.
GrRDBHolder* GetSavedReportDatabase(const Document& document);
// Owned by the caller; null when it cannot be opened.
GrRDBHolder* OpenReportDatabase(const Document& document, const KvelSys::FileSpec& file);

// The localised report prefix ("REPORT PREFIX").
KvelSys::Core::uni16string GetReportPrefix();
// A copy in the same folder named by the report prefix and the file's name,
// with the extension "pdf".
KvelSys::FileSpec MakeReportFileSpec(const KvelSys::FileSpec& file);

// A new document of the report, owned by the caller: named after the source
// file when it names one, else by the prefix and `name`; without a file of
// its own and unmodified. Null for a missing database or engine document,
// or when the engine made no report.
Document* CreateReportDocument(GrRDBHolder* reportDatabase, GODocument* engineDocument,
                               const KvelSys::FileSpec& source, const KvelSys::Core::uni16string& name);

}  // namespace KvelDoc
