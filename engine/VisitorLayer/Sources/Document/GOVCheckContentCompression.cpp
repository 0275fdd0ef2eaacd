/*
 * Finds page and form contents whose streams lack real compression and logs a hit for each. The
 * constructor installs ContentRule as the selection, and the two Begin methods pass their content
 * to CheckContent, which runs that selection and reads the outcome from the content object.
 * ContentRule gets from the content to its owner's streams and judges them with IsCompressed.
 */
#include "GOVCheckContentCompression.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAVGetFilterFormatCompr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GrReportDatabase.h"
#include "XAReportRecordCursor.h"

GOVCheckContentCompression::GOVCheckContentCompression() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2);
    SetSelection(new ContentRule());
}

void GOVCheckContentCompression::Register() { GOVRegistry::RegisterPrototype(new GOVCheckContentCompression()); }

GOVisitorBase* GOVCheckContentCompression::Clone() const {
    GOVCheckContentCompression* clone = new GOVCheckContentCompression(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckContentCompression::GetName(GString& out) const { GStringTable::GetString(472500, out); }
void GOVCheckContentCompression::GetDescription(GString& out) const { GStringTable::GetString(472500, out); }
void GOVCheckContentCompression::SetUpMessages() { SetMessage(4308173); }

bool GOVCheckContentCompression::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(308173));
    return word == GOVDocumentSupport::kWordWarning;
}

template <class Content, class Visit>
void GOVCheckContentCompression::CheckContent(Content* object, Visit visit) {
    if (!object) return;
    bool selected = object->IsSelected();
    if (fSelection) {
        // The order matters: the outcome is read after PopAnd has combined the selection's answer
        // with the earlier state, and before Pop discards it.
        object->PushCopy();
        visit(*fSelection, object);
        object->PopAnd();
        selected = object->IsSelected();
        object->Pop();
    }
    // Without a current report database, or at level 1, a selected content is passed over
    // silently.
    if (selected && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogHit();
}

void GOVCheckContentCompression::BeginPageContent(GOPageContent* object) {
    CheckContent(object, [](GOVisitorBase& selection, GOPageContent* content) { selection.BeginPageContent(content); });
}

void GOVCheckContentCompression::BeginFormContent(GOFormContent* object) {
    CheckContent(object, [](GOVisitorBase& selection, GOFormContent* content) { selection.BeginFormContent(content); });
}

bool GOVCheckContentCompression::IsCompressed(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    // A single filter decides by itself. A missing Filter is neither a name nor an array, so it
    // counts as not compressed.
    if (filter.GetType() == kGAName) return !GAVGetFilterFormatCompr::IsASCIIFilter(filter);
    if (filter.GetType() != kGAArray) return false;
    const GAArray filters(filter);
    for (int32_t i = 0; i < filters.GetCount(); ++i) {
        GAObject each;
        filters.Get(each, i);
        // One filter beyond the ASCII ones is enough. ASCII85Decode followed by FlateDecode gives
        // true at the second step, while ASCIIHexDecode alone or an empty array gives false.
        if (!GAVGetFilterFormatCompr::IsASCIIFilter(each)) return true;
    }
    return false;
}

bool GOVCheckContentCompression::ContentRule::SelectBeginPageContent(GOPageContent* object) {
    GOPage* page = object ? dynamic_cast<GOPage*>(object->GetOwner()) : nullptr;
    // Content whose owner is not a page is not selected; the cast also covers a null object.
    if (!page) return false;
    GTable<GAStream> streams;
    page->CollectContentStreams(streams);
    for (int32_t i = 0; i < streams.Count(); ++i)
        if (!GOVCheckContentCompression::IsCompressed(streams[i])) return true;
    // Reached when all streams are compressed, and also when the page has no streams at all.
    return false;
}

bool GOVCheckContentCompression::ContentRule::SelectBeginFormContent(GOFormContent* object) {
    GOForm* form = object ? dynamic_cast<GOForm*>(object->GetOwner()) : nullptr;
    GOFormResource* resource = form ? form->GetFormResource() : nullptr;
    // The owner, its resource and the stream type are checked in turn, so a form without a stream
    // behind it is not reported as uncompressed.
    if (!resource || resource->GetObject().GetType() != kGAStream) return false;
    return !GOVCheckContentCompression::IsCompressed(GAStream(resource->GetObject()));
}
