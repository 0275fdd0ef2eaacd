#include "GADocInfo.h"

#include "GASCIIEncoding.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObjectLayerConstants.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"

namespace {

const GName& EditLogKey() {
    static const GName key("EditLog");
    return key;
}

const GName& VarnetWFKey() {
    static const GName key("VarnetWF");
    return key;
}

const GName& OutputIntentTemplateKey() {
    static const GName key("OutputIntentTemplate");
    return key;
}

const GName& CreatorKey() {
    static const GName key("Creator");
    return key;
}

const GName& ProducerKey() {
    static const GName key("Producer");
    return key;
}

// The private dictionary under the catalog; false when the entry is no
// dictionary.
bool GetPrivateDict(const GADoc& doc, GADict& out) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject value;
    catalog.Get(value, kGAKeyPalvennePrivate);
    if (value.GetType() != kGADict) return false;
    out = GADict(value);
    return true;
}

bool HasEntryOfType(const GADict& dict, const GName& key, int32_t type) {
    GAObject value;
    dict.Get(value, key);
    return value.GetType() == type;
}

// The private "Wayhold" dictionary; false when there is none.
bool GetWayhold(const GADict& privateDict, GADict& out) {
    GAObject value;
    privateDict.Get(value, kGAKeyWayhold);
    if (value.GetType() != kGADict) return false;
    out = GADict(value);
    return true;
}

// Whether the type the file-type registry gives for the document's path is
// the record of `kind`. A document without a file has none.
bool HasFileTypeOfKind(const GADoc& doc, int32_t kind) {
    const GPathName& path = doc.PathName();
    if (path.GetString().IsEmpty()) return false;
    try {
        const GFileType* wanted = GFileType::FindByKind(kind);
        return wanted != nullptr && GFileSystem::GetFileType(path) == wanted;
    } catch (const GException&) {
        // A path the file system cannot take has no type.
        return false;
    }
}

// The text of a string entry in ASCII; `out` stays as it is for other values.
void ReadAsciiText(const GADict& dict, const GName& key, GBuffer& out) {
    GAObject value;
    dict.Get(value, key);
    if (value.GetType() != kGAString) return;
    GString text;
    GAString(value).GetText(text);
    text.ConvertTo(out, GASCIIEncoding::Instance());
}

// Creator and Producer of the Info dictionary; what cannot be read stays empty.
void ReadCreatorAndProducer(const GADoc& doc, GBuffer& creator, GBuffer& producer) {
    try {
        GAObject info;
        doc.GetInfo(info);
        if (info.GetType() != kGADict) return;
        const GADict dict(info);
        ReadAsciiText(dict, CreatorKey(), creator);
        ReadAsciiText(dict, ProducerKey(), producer);
    } catch (const GException&) {
        // A damaged Info dictionary tells nothing about the document.
    }
}

bool Contains(const GBuffer& text, const char* pattern) { return text.Find(GBuffer(pattern)) >= 0; }

bool MadeByOwnTools(const GBuffer& creator, const GBuffer& producer) {
    if (Contains(creator, "Quisel") && Contains(producer, "Quisel")) return true;
    // A converter from one tool to another ("..._to_...") is not the tool.
    return Contains(creator, "Morrant") && Contains(producer, "Morrant") && !Contains(creator, "_to_") &&
           !Contains(producer, "_to_");
}

}  // namespace

bool GAHasEditLog(const GADoc& doc) {
    GADict privateDict;
    return GetPrivateDict(doc, privateDict) && privateDict.Has(EditLogKey());
}

bool GAIsPDFPackage(const GADoc& doc) {
    GADict privateDict;
    return GetPrivateDict(doc, privateDict) && privateDict.Has(kGAKeyPDFPackage);
}

bool GAIsActionListDatabase(const GADoc& doc) {
    try {
        GADict privateDict;
        GADict wayhold;
        return GetPrivateDict(doc, privateDict) && GetWayhold(privateDict, wayhold) &&
               HasEntryOfType(wayhold, kGAKeyActionListDatabase, kGAArray);
    } catch (const GException&) {
        return false;
    }
}

bool GAIsActionListDatabaseFile(const GADoc& doc) {
    if (doc.PathName().GetString().IsEmpty()) return false;
    return GAIsActionListDatabase(doc) && HasFileTypeOfKind(doc, kFileTypeGlobalChange);
}

bool GAIsLibraryColorFile(const GADoc& doc) { return HasFileTypeOfKind(doc, kFileTypeLibraryColor); }

bool GAIsJobProfileDocument(const GADoc& doc) {
    GADict privateDict;
    if (!GetPrivateDict(doc, privateDict)) return false;
    bool profile =
        HasEntryOfType(privateDict, kGAKeyJobProfile, kGADict) || HasEntryOfType(privateDict, kGAKeyJobProfile2, kGADict);
    if (!profile) {
        try {
            GADict wayhold;
            profile = GetWayhold(privateDict, wayhold) && (HasEntryOfType(wayhold, kGAKeyJobProfileDatabase2, kGAArray) ||
                                                           HasEntryOfType(wayhold, kGAKeyJobProfileDatabase, kGAArray));
        } catch (const GException&) {
            profile = false;
        }
    }
    return profile && !privateDict.Has(kGAKeyReportDatabase);
}

bool GAHasVarnetWF(const GADoc& doc) {
    GADict privateDict;
    return GetPrivateDict(doc, privateDict) && HasEntryOfType(privateDict, VarnetWFKey(), kGADict);
}

bool GAHasOutputIntentTemplate(const GADoc& doc) {
    GADict privateDict;
    return GetPrivateDict(doc, privateDict) && HasEntryOfType(privateDict, OutputIntentTemplateKey(), kGADict);
}

int32_t GAGetDocumentKind(const GADoc& doc) {
    GBuffer creator;
    GBuffer producer;
    ReadCreatorAndProducer(doc, creator, producer);
    if (MadeByOwnTools(creator, producer)) return kGADocMadeByQuiselOrMorrant;
    if (GAHasEditLog(doc)) return kGADocWithEditLog;
    if (GAIsPDFPackage(doc)) return kGADocPDFPackage;
    GADict privateDict;
    if (GetPrivateDict(doc, privateDict)) {
        if (HasEntryOfType(privateDict, kGAKeyAnnotatedReport, kGADict)) return kGADocAnnotatedReport;
        GAObject database;
        privateDict.Get(database, kGAKeyReportDatabase);
        if (database.GetType() == kGAStream) {
            // Only version 2 of the stream form is a report database; other
            // streams are classified by the rules below.
            GADict streamDict;
            GAStream(database).GetDict(streamDict);
            GAObject version;
            streamDict.Get(version, kGAKeyVersion);
            if (version.GetType() == kGANumber && GANumber(version).GetLong() == 2) return kGADocReportDatabaseStream;
        } else if (database.GetType() == kGADict) {
            return kGADocReportDatabaseDict;
        }
    }
    if (GAIsLibraryColorFile(doc)) return kGADocLibraryColorFile;
    if (GAIsActionListDatabase(doc))
        return GAIsActionListDatabaseFile(doc) ? kGADocActionListDatabaseFile : kGADocActionListDatabase;
    if (GAIsJobProfileDocument(doc)) return kGADocJobProfile;
    if (GAHasVarnetWF(doc)) return kGADocCertifiedWorkflow;
    if (GAHasOutputIntentTemplate(doc)) return kGADocOutputIntentTemplate;
    return kGADocOther;
}

bool GAIsReportDatabaseDict(const GADoc& doc) { return GAGetDocumentKind(doc) == kGADocReportDatabaseDict; }

bool GAIsReportDatabaseStream(const GADoc& doc) { return GAGetDocumentKind(doc) == kGADocReportDatabaseStream; }
