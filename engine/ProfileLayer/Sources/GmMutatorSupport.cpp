#include "GmMutatorSupport.h"

#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GName.h"

bool GmIsName(const GADict& dict, const char* key, const char* value) {
    GAObject object;
    dict.Get(object, GName(key));
    return object.IsValid() && object.GetType() == kGAName && GAName(object).Equals(value);
}

bool GmSameDateText(const GDate& a, const GDate& b) {
    GBuffer ta, tb;
    a.ToPDFString(ta);
    b.ToPDFString(tb);
    return ta == tb;
}

void GmCopyKeys(const GADict& from, const GADict& to) {
    const GADoc target = to.GetDoc();
    GADictIterator it(from);
    GName key("");
    GAObject value;
    while (it.Next(key, value)) {
        GADeepCloneStrategy strategy;
        GAObject copy = value;
        copy.Clone(strategy, target);
        to.Put(key, copy);
    }
}
