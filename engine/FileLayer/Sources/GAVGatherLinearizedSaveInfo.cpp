#include "GAVGatherLinearizedSaveInfo.h"

#include <cstdint>

#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAObjectLayerConstants.h"

namespace {

const GName kResources("Resources");
const GName kMediaBox("MediaBox");
const GName kCropBox("CropBox");
const GName kRotate("Rotate");

const GName* const kInheritable[] = {&kResources, &kMediaBox, &kCropBox, &kRotate};

// 0 none, 1 a page-tree node, 2 a page.
int32_t KindOf(const GADict& dict) {
    GAObject type;
    dict.Get(type, kGAKeyType);
    if (type.GetType() != kGAName) return 0;
    const GAName name(type);
    if (name.Equals("Pages")) return 1;
    if (name.Equals("Page")) return 2;
    return 0;
}

}  // namespace

GAVGatherLinearizedSaveInfo::GAVGatherLinearizedSaveInfo(GTable<GAObject>& pages) : fPages(pages) {
    fInherited.Reserve(12);
    fInherited.Append(new Attributes(7));
}

GAVGatherLinearizedSaveInfo::~GAVGatherLinearizedSaveInfo() { fInherited.DeleteAll(); }

void GAVGatherLinearizedSaveInfo::BeginDict(const GADict& dict) {
    switch (KindOf(dict)) {
        case 1: {
            Attributes* level = new Attributes(Top());
            try {
                fInherited.Append(level);
            } catch (...) {
                delete level;
                throw;
            }
            for (const GName* name : kInheritable) {
                if (!dict.Has(*name)) continue;
                GAObject value;
                dict.Get(value, *name);
                level->Set(*name, value);
            }
            break;
        }
        case 2: {
            fPages.Append(dict);
            const GADoc doc = dict.GetDoc();
            const Attributes& top = Top();
            for (int32_t i = top.FirstEntry(); i >= 0; i = top.NextEntry(i)) {
                if (dict.Has(top.KeyAt(i))) continue;
                // An inherited value as the page can hold it.
                GAObject value = top.ValueAt(i);
                GAAdoptObject(value, doc, false);
                dict.Put(top.KeyAt(i), value);
            }
            break;
        }
        default:
            break;
    }
}

void GAVGatherLinearizedSaveInfo::EndDict(const GADict& dict) {
    // The initial table is never popped: a walk whose ends do not match its
    // begins cannot take the stack below the tree's outside.
    if (KindOf(dict) != 1 || fInherited.Count() < 2) return;
    const Attributes& top = Top();
    for (int32_t i = top.FirstEntry(); i >= 0; i = top.NextEntry(i)) dict.Remove(top.KeyAt(i));
    fInherited.DeleteAt(fInherited.Count() - 1);
}
