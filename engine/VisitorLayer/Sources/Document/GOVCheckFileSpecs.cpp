/*
 * Counts the file specification dictionaries of a chosen type and embedding and reports the total
 * as one hit. Two numbers drive it all: they are the walker's filter, they pick the message texts,
 * and saving folds them into a single code where the table has one. Stored key 1 therefore means
 * different things in the two formats, and loading settles the format from the version table
 * before it reads a value.
 */
#include "GOVCheckFileSpecs.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAVCheckFileSpecs.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckFileSpecsName = 494552;
constexpr int32_t kGOVCheckFileSpecsStateMessage = 4306964;
constexpr int32_t kGOVCheckFileSpecsAllMessage = 4306965;
constexpr int32_t kGOVFileSpecTypeTexts = 4306974;     // + "FileSpecTypes"
constexpr int32_t kGOVEmbeddedStateTexts = 4306976;    // + "EmbeddedState"
constexpr uint32_t kGOVCheckFileSpecsCategory = 3825074176u;

// The format 1 codes and their pairs.
struct GOVFileSpecCode {
    int32_t code, types, state;
};
// Used in both directions, by saving and by loading, so changing a row changes the meaning of
// parameters already stored. The last row says that code 4 is type 1 with state 2.
constexpr GOVFileSpecCode kGOVFileSpecCodes[] = {{1, 0, 0}, {2, 0, 1}, {4, 1, 2}};
}  // namespace

GOVCheckFileSpecs::GOVCheckFileSpecs(int32_t fileSpecTypes, int32_t embeddedState)
    : fFileSpecTypes(fileSpecTypes), fEmbeddedState(embeddedState) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckFileSpecsCategory);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVCheckFileSpecs::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFileSpecs(0, 0)); }

GOVisitorBase* GOVCheckFileSpecs::Clone() const {
    GOVCheckFileSpecs* clone = new GOVCheckFileSpecs(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckFileSpecs::GetName(GString& out) const { GStringTable::GetString(kGOVCheckFileSpecsName, out); }
void GOVCheckFileSpecs::GetDescription(GString& out) const { GStringTable::GetString(kGOVCheckFileSpecsName, out); }

void GOVCheckFileSpecs::SaveParameters(GOValueDict& stored) {
    for (const GOVFileSpecCode& entry : kGOVFileSpecCodes) {
        // The pair (0, 1) is stored as code 2 with version 1. The pair (1, 0) matches no row and
        // falls through to the two numbers below.
        if (entry.types != fFileSpecTypes || entry.state != fEmbeddedState) continue;
        stored.PutLong(1, entry.code);
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(1, fFileSpecTypes);
    stored.PutLong(2, fEmbeddedState);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckFileSpecs::LoadParameters(const GOValueDict& stored) {
    GTable<int32_t> versions;
    stored.GetLongTable(kKeyVersions, versions);
    // The newest stored format this class reads; absent is format 1.
    int32_t format = versions.Count() == 0 ? 1 : 0;
    // Versions 1 and 2 together give format 2, and so do 2 and 3, because 3 is passed over. A
    // table holding only 3 leaves the format at 0, and then neither branch below touches the
    // fields.
    for (int32_t i = 0; i < versions.Count(); ++i)
        if (versions[i] >= 1 && versions[i] <= 2 && versions[i] > format) format = versions[i];
    if (format == 1) {
        int32_t code = 0;
        // A code without a row, such as 3, changes nothing: both fields keep the values they had.
        if (stored.GetLong(1, code))
            for (const GOVFileSpecCode& entry : kGOVFileSpecCodes)
                if (entry.code == code) {
                    fFileSpecTypes = entry.types;
                    fEmbeddedState = entry.state;
                }
    } else if (format == 2) {
        // In this format key 1 holds the type itself and not a code.
        GOVDocumentSupport::TakeLong(stored, 1, fFileSpecTypes);
        GOVDocumentSupport::TakeLong(stored, 2, fEmbeddedState);
    }
    UpdateParameters();
}

void GOVCheckFileSpecs::PublishParameters() {
    SetParameter(GBuffer("FileSpecTypes"), GValue(fFileSpecTypes));
    SetParameter(GBuffer("EmbeddedState"), GValue(fEmbeddedState));
}

void GOVCheckFileSpecs::UpdateParameters() {
    ReplaceParameter(GBuffer("FileSpecTypes"), GValue(fFileSpecTypes));
    ReplaceParameter(GBuffer("EmbeddedState"), GValue(fEmbeddedState));
}

// No selection has to be rebuilt here, since EndDocument hands the current fields to a new walker
// each time.
void GOVCheckFileSpecs::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "FileSpecTypes", fFileSpecTypes);
    GOVDocumentSupport::ReadParameter(*this, "EmbeddedState", fEmbeddedState);
}

void GOVCheckFileSpecs::SetUpMessages() {
    // Any other state, such as 2 for all, sets no limit on embedding that the message could name,
    // so the text without a state is used.
    const bool withState = fEmbeddedState == 0 || fEmbeddedState == 1;
    SetMessage(withState ? kGOVCheckFileSpecsStateMessage : kGOVCheckFileSpecsAllMessage);
    // The text number is the base plus the value: type 1 gives 4306975, and state 1 below gives
    // 4306977. The range tests keep other values from reaching numbers outside these pairs.
    if (fFileSpecTypes == 0 || fFileSpecTypes == 1)
        SetRecordValue(GBuffer("FileSpecType"), kGOVFileSpecTypeTexts + fFileSpecTypes);
    if (withState) SetRecordValue(GBuffer("EmbeddedState"), kGOVEmbeddedStateTexts + fEmbeddedState);
}

void GOVCheckFileSpecs::EndDocument(GODocument* document) {
    if (!ShouldReport(document)) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    // The walker filters while it counts, so its count already covers only the wanted type and
    // state.
    GAVCheckFileSpecs walker(fFileSpecTypes, fEmbeddedState);
    GADeepProcessingStrategy strategy;
    catalog.Accept(walker, strategy);
    if (walker.GetCount() <= 0) return;
    LogHitWithNumber(GBuffer("Occurrences"), walker.GetCount());
    SetFailed();
}
