#pragma once
// The report's private dictionary "ZQRN:Palvenne" in a report document's
// catalog: the report and sign-off databases, the checked file's
// information and the names of the engine and application that made the
// report; the reading back of a stored database; and the engine
// information that a report item carries.
#include "GADict.h"

class GADoc;
class GBuffer;
class GName;
class GODocument;
class GPathName;
class GString;
class GrRDBHolder;
class GrReportItem;

// The private dictionary of the report document; made (indirect) when the
// catalog has none or holds another kind of object there.
GADict GetReportPrivateDict(const GADoc& document);
// "ReportDatabase" and "SignOffDatabase": each database the holder has, as
// a stream of the report document.
void StoreReportDatabases(const GADoc& document, GrRDBHolder& holder);
// "FileInfo": the checked document's file information, its "DIPath" the
// given path when not empty and its "RelativeDIPath" the relative path when
// not empty.
void StoreFileInfo(const GADoc& document, GODocument& checked, const GPathName& documentPath,
                   const GPathName& relativePath);
void StoreFileInfo(const GADoc& document, GODocument& checked, const GPathName& relativePath);
// The product's name and its full version text with the build number.
void ReportingApplicationText(GString& text);
// "VudurudizEngine" and "ReportingApplication".
void StoreEngineInfo(const GADoc& document, const GString& engineText);
// The engine information of the item's first record. True when the host
// application, the engine flavour or the preflight time was there. The
// time text is the stored date in local time, or the stored bytes as they
// are when they are no PDF date; a flavour equal to the host is emptied.
bool ReadEngineFlavorInfo(const GrReportItem& item, GString& host, GString& flavor, GString& extendedFlavor,
                          GString& timeText, GBuffer& rawTime);
// Copies the database stored under `key` of the report's private
// dictionary (a stream of "Version" 2) to `output`, which is replaced
// whole or not at all. False, and no file, when there is none.
bool ExtractReportDatabase(const GPathName& report, const GPathName& output, const GName& key);
