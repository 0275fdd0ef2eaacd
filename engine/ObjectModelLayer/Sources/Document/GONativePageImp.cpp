/*
 * Writes boxes, annotations and rotation straight into the page's dictionary. Nothing is cached
 * here, so a later read of the dictionary sees the change.
 */
#include "GONativePageImp.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"

GONativePageImp::~GONativePageImp() = default;

void GONativePageImp::SetBox(int32_t type, const GRectBase<double>& box) {
    const GADict& dict = fPage->GetDict();
    const GADoc doc = dict.GetDoc();
    const GAArray array(doc, kGADirect);
    // PDF rectangles list the lower left corner before the upper right one, hence this order.
    for (double value : {box.left, box.bottom, box.right, box.top}) array.Append(GANumber(doc, value, kGADirect));
    dict.Put(GName(GOPage::BoxKey(type)), array);
}

void GONativePageImp::RemoveBox(int32_t type) {
    const GADict& dict = fPage->GetDict();
    switch (type) {
        case GOPage::kCropBox:
            // Leaves early to spare the document the push through its pages.
            if (!fPage->HasBox(GOPage::kCropBox)) return;
            // Without its own crop box the page would show an ancestor's:
            // the inherited attributes go down into the pages first.
            if (GODocument* document = fPage->GetDocument()) document->PushInheritedAttributes();
            dict.Remove(GName("CropBox"));
            return;
        // These boxes are not inheritable in PDF, so removing the page's own entry is enough. A
        // media box falls to the default case and stays, since a page needs one.
        case GOPage::kArtBox:
        case GOPage::kTrimBox:
        case GOPage::kBleedBox:
            dict.Remove(GName(GOPage::BoxKey(type)));
            return;
        default:
            return;
    }
}

void GONativePageImp::AddAnnotation(GOAnnotation* annotation) {
    const GADict& dict = fPage->GetDict();
    GAObject annots;
    dict.Get(annots, GName("Annots"));
    if (annots.GetType() != kGAArray) {
        annots = GAArray(dict.GetDoc(), kGAIndirect);
        dict.Put(GName("Annots"), annots);
    }
    GAArray(annots).Append(annotation->GetDict());
}

bool GONativePageImp::RemoveAnnotation(GOAnnotation* annotation) {
    const GADict& dict = fPage->GetDict();
    GAObject annots;
    dict.Get(annots, GName("Annots"));
    if (annots.GetType() != kGAArray) return false;
    const GAArray array(annots);
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        array.Get(element, i);
        if (!element.IsSameObject(annotation->GetDict())) continue;
        array.RemoveAt(i);
        // An emptied array is dropped from the page; AddAnnotation makes a new one when needed.
        // Only the first match is removed.
        if (array.GetCount() == 0) dict.Remove(GName("Annots"));
        return true;
    }
    return false;
}

void GONativePageImp::SetRotate(int32_t degrees) {
    int32_t rotate = degrees % 360;
    // The remainder keeps the sign of its operand: -90 stays -90 and becomes 270 here, while 450
    // has already become 90.
    if (rotate < 0) rotate += 360;
    // A rotation equal to the current one writes nothing, which leaves the dictionary unchanged.
    if (rotate == fPage->GetRotate()) return;
    const GADict& dict = fPage->GetDict();
    dict.Put(GName("Rotate"), GANumber(dict.GetDoc(), rotate, kGADirect));
}
