/*
 * Stores report data in a private dictionary of a document's catalog, and reads engine details and
 * embedded databases back from reports. The Store functions reach the dictionary through
 * GetReportPrivateDict, which makes it when it is missing, so they can run in any order and each
 * writes its own keys. Extraction goes through a temporary file that is deleted on success and on
 * failure alike.
 */
#include "GrReportPrivateData.h"

#include "GADoc.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GAString.h"
#include "GPlatformEncoding.h"
#include "GBuffer.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODocument.h"
#include "GPair.h"
#include "GPathName.h"
#include "GString.h"
#include "GflFlavorData.h"
#include "GrRDBHolder.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrValue.h"
#include "GrValueBuffer.h"
#include "GrValueFileInfo.h"
#include "GrValueString.h"
#include "GrValueSupport.h"

namespace {

const GName& GRPDKey() {
    static const GName name("ZQRN:Palvenne");
    return name;
}

// The text of a string value of the item's first record; empty when it is
// absent or of another kind.
bool GRPDString(const GrReportItem& item, const GName& key, GString& out) {
    out.Clear();
    int32_t status = 0;
    const GrValue* value = item.GetTypedValue(0, key, GrValue::kString, status);
    // The kind has to be ruled out before the cast below, which is valid for a string value only.
    if (!value || status == GrReportItem::kNoValue || status == GrReportItem::kOtherKind) return false;
    out = static_cast<const GrValueString*>(value)->GetText();
    return true;
}

}  // namespace

// Callers put their keys into the returned object and do not store it back, so it has to stand for
// the catalog's own dictionary and not for a copy.
GADict GetReportPrivateDict(const GADoc& document) {
    GADict catalog;
    document.GetCatalog(catalog);
    GAObject found;
    catalog.Get(found, GRPDKey());
    // An entry of any other type counts as missing and gives way to the new dictionary put under
    // the same key.
    if (found.GetType() == kGADict) return GADict(found);
    GADict made(document, kGAIndirect);
    catalog.Put(GRPDKey(), made);
    return made;
}

void StoreReportDatabases(const GADoc& document, GrRDBHolder& holder) {
    GPair<GAStream, GAStream> streams;
    holder.EmbedAll(document, streams);
    // Leaving before the dictionary is requested keeps a document without databases from gaining
    // an empty one.
    if (!streams.first.IsValid() && !streams.second.IsValid()) return;
    GADict dict = GetReportPrivateDict(document);
    if (streams.first.IsValid()) dict.Put(GName("ReportDatabase"), streams.first);
    if (streams.second.IsValid()) dict.Put(GName("SignOffDatabase"), streams.second);
}

void StoreFileInfo(const GADoc& document, GODocument& checked, const GPathName& documentPath,
                   const GPathName& relativePath) {
    GrValueFileInfo info(checked);
    // An empty path is not passed on, so the file info keeps whatever it took from the checked
    // document.
    if (!documentPath.GetString().IsEmpty()) info.SetPath(documentPath.GetString());
    if (!relativePath.GetString().IsEmpty()) info.SetRelativePath(relativePath.GetString());
    const GAObject written = info.Write(document);
    GetReportPrivateDict(document).Put(GName("FileInfo"), written);
}

void StoreFileInfo(const GADoc& document, GODocument& checked, const GPathName& relativePath) {
    StoreFileInfo(document, checked, GPathName(), relativePath);
}

void ReportingApplicationText(GString& text) {
    text.Clear();
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    // Without an installed flavour the text stays empty, and StoreEngineInfo then writes an empty
    // "ReportingApplication".
    if (!flavor) return;
    flavor->GetApplicationName(text);
    text += GString(" ");
    text += flavor->GetFullVersionText();
}

void StoreEngineInfo(const GADoc& document, const GString& engineText) {
    GADict dict = GetReportPrivateDict(document);
    dict.Put(GName("VudurudizEngine"), GAString(document, engineText, kGADirect));
    GString application;
    ReportingApplicationText(application);
    dict.Put(GName("ReportingApplication"), GAString(document, application, kGADirect));
}

bool ReadEngineFlavorInfo(const GrReportItem& item, GString& host, GString& flavor, GString& extendedFlavor,
                          GString& timeText, GBuffer& rawTime) {
    static const GName hostKey("HostAppName");
    static const GName flavorKey("EngineFlavor");
    static const GName extendedKey("ExtendedEngineFlavor");
    static const GName timeKey("VudurudizDateTime");
    const bool hasHost = GRPDString(item, hostKey, host);
    const bool hasFlavor = GRPDString(item, flavorKey, flavor);
    GRPDString(item, extendedKey, extendedFlavor);

    // Cleared before the lookup, so an item without a time gives back empty bytes and not those of
    // an earlier call.
    rawTime = GBuffer();
    int32_t status = 0;
    const GrValue* time = item.GetTypedValue(0, timeKey, GrValue::kBuffer, status);
    const bool hasTime = time && status == GrReportItem::kHasValue;
    if (hasTime) rawTime = static_cast<const GrValueBuffer*>(time)->GetBytes();
    timeText = GString(rawTime, GPlatformEncoding::Default());
    GrValueSupport::DateText(timeText, true);

    // A flavour equal to the host name adds nothing and is blanked. The result below still counts
    // it as found, because hasFlavor was set before; the extended flavour has no part in the
    // result.
    if (host == flavor) flavor.Clear();
    return hasHost || hasFlavor || hasTime;
}

bool ExtractReportDatabase(const GPathName& report, const GPathName& output, const GName& key) {
    GPathName extracted;
    if (!GrReportDatabase::ExtractFromReport(report, key, extracted)) return false;
    try {
        // Written beside the output and renamed over it.
        GFileSystem::CopyFile(extracted, output, true, false);
    } catch (...) {
        // The temporary file is removed here as well, since the exception skips the deletion
        // below; the caller still receives the error.
        GrReportDatabase::DeleteTemporaryFile(extracted);
        throw;
    }
    GrReportDatabase::DeleteTemporaryFile(extracted);
    return true;
}
