/*
 * Takes objects out of object compression by walking the document, then whatever else its trailer
 * reaches, with one converting visitor. The removal then sets a document option and logs a hit if
 * anything was converted.
 */
#include "GOVRemoveComprObjStreams.h"

#include "GADict.h"
#include "GADoc.h"
#include "GADocImp.h"
#include "GANativeObjectFactory.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVRemObjComp.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVRemoveComprName = 492990;
constexpr int32_t kGOVRemoveComprMessage = 4309110;
constexpr int32_t kGOVRemoveComprLine = 309110;
constexpr uint32_t kGOVRemoveComprCertify = 0x2;
}  // namespace

GOVRemoveComprObjStreams::GOVRemoveComprObjStreams() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemoveComprCertify);
}

void GOVRemoveComprObjStreams::Register() { GOVRegistry::RegisterPrototype(new GOVRemoveComprObjStreams()); }

void GOVRemoveComprObjStreams::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveComprName, out); }

void GOVRemoveComprObjStreams::SetUpMessages() { SetMessageID(kGOVRemoveComprMessage); }

bool GOVRemoveComprObjStreams::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveComprLine);
}

void GOVRemoveComprObjStreams::RestOfTrailerWalk(const GADoc& doc, GAPartialProcessingStrategy& strategy) {
    // Names are case-sensitive in PDF, so each spelling needs its own entry.
    strategy.SkipKey(GName("MetaData"));
    strategy.SkipKey(GName("Metadata"));
    GADict catalog;
    if (doc.GetCatalog(catalog).IsValid()) strategy.AddExcludedObject(catalog);
    GAObject info;
    if (doc.GetInfo(info).IsValid()) strategy.AddExcludedObject(info);
}

bool GOVRemoveComprObjStreams::RemoveObjectCompression(const GADoc& doc) {
    // Both walks share this visitor, so its final answer covers a change made in either of them.
    GAVRemObjComp convert;
    {
        GAPartialProcessingStrategy strategy(false, false);
        strategy.SkipKey(GName("MetaData"));
        doc.Accept(convert, strategy);
    }
    // The save writes whatever the trailer reaches, not only the Info
    // dictionary and the catalog: an object left compressed anywhere there
    // would put an object stream into the saved file again. The catalog and
    // the Info dictionary were walked above; metadata streams are never
    // compressed.
    if (GANativeObjectFactory* factory = dynamic_cast<GANativeObjectFactory*>(doc.GetObjectFactory())) {
        const GADict trailer = factory->GetTrailer();
        if (trailer.IsValid()) {
            GAPartialProcessingStrategy rest(true, false);
            RestOfTrailerWalk(doc, rest);
            trailer.Accept(convert, rest);
        }
    }
    return convert.GetChanged();
}

void GOVRemoveComprObjStreams::VisitDocument(GODocument* document) {
    // The base class sees the document before the null test, so it is called for a null one as
    // well.
    GOVDefaultRemoveBase::VisitDocument(document);
    if (!document) return;
    const GADoc& doc = document->GetGADoc();
    const bool converted = RemoveObjectCompression(doc);
    // The option is set even when no object was converted, whereas the hit below depends on a real
    // change.
    if (GADocImp* imp = doc.GetDocImp()) imp->SetDocOption(1);
    if (converted) LogHit();
}
