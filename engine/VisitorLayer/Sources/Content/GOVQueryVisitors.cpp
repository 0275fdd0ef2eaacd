/*
 * Holds three independent visitors whose constructors choose the kinds of object they are given.
 * Two of them only collect, writing objects or fonts into a container that the caller supplies and
 * reads after the walk. The third changes the document by deleting pages, and decides for each
 * page whether it may go.
 */
#include "GOVQueryVisitors.h"

#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOColorRetouchLayer.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {
constexpr uint32_t kGOVRemovePagesCertify = 0x0C01FC84;
constexpr int32_t kGOVRemovePagesMessage = 4309529;
}  // namespace

// --- the selected objects ---

GOVGetSelectedObjects::GOVGetSelectedObjects(const Result& result, bool withColorRetouchLayers)
    : fResult(result), fWithColorRetouchLayers(withColorRetouchLayers) {
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOClippingObject::kKind));
    if (fWithColorRetouchLayers) GetStrategy().AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
}

GOVGetSelectedObjects::~GOVGetSelectedObjects() = default;

void GOVGetSelectedObjects::InformObject(GOObject* object) {
    // Without a result table the visitor collects nothing. The table does not keep the objects
    // alive, so it should be read while they still exist.
    if (object && fResult) fResult->Append(object);
}

// --- the fonts of texts ---

GOVGatherFontsFromTexts::GOVGatherFontsFromTexts(GOVFontTable* result) : fResult(result) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOClipText::kKind));
}

GOVGatherFontsFromTexts::~GOVGatherFontsFromTexts() = default;

void GOVGatherFontsFromTexts::InformTextBase(GOTextBase* text) {
    if (!text || !fResult) return;
    GOFontResource* font = text->GetFont();
    // The key is a counted reference compared by address, so two texts with one font object leave
    // a single entry and the table holds on to that font.
    if (font) fResult->Set(GSharedObject<GOFontResource>(font), true);
}

// --- the removal of pages ---

GOVDefaultRemovePages::GOVDefaultRemovePages() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemovePagesCertify);
}

GOVDefaultRemovePages::~GOVDefaultRemovePages() = default;

void GOVDefaultRemovePages::Register() { GOVRegistry::RegisterPrototype(new GOVDefaultRemovePages()); }

void GOVDefaultRemovePages::SetUpMessages() { SetMessageID(kGOVRemovePagesMessage); }

int32_t GOVDefaultRemovePages::RemovePage(GOPage* page) {
    GODocument* document = page ? page->GetDocument() : nullptr;
    if (!document) return 0;
    // The count is read afresh on each call. With three selected pages, the first two calls delete
    // at counts 3 and 2, and the third finds 1 and keeps the page.
    if (document->GetPageCount() < 2) return 0;
    // Earlier deletions shift the pages that follow, so the index is asked for only now.
    const int32_t index = page->GetIndex();
    if (index < 0) return 0;
    {
        // The record belongs to the document, not to the page about to go.
        GOContextScope noPage(static_cast<GOPage*>(nullptr));
        LogHit();
    }
    document->DeletePage(index);
    return 1;
}

void GOVDefaultRemovePages::GetName(GString& out) const { GStringTable::GetString(472752, out); }
