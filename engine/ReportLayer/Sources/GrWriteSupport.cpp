#include "GrWriteSupport.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADoc.h"

GAObject GrCopyIntoReport(const GAObject& source, const GADoc& doc, bool makeDirect) {
    // Each write copies with a strategy of its own: a source shared by two
    // values is then copied twice, which costs space but never ties the
    // copy to a document that is gone.
    GADeepCloneStrategy strategy;
    if (makeDirect && source.GetType() == kGAArray) {
        const GAArray array(source);
        GAArray direct(doc, kGADirect);
        const int32_t count = array.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GAObject element;
            array.Get(element, i);
            element.Clone(strategy, doc);
            direct.Append(element);
        }
        return direct;
    }
    GAObject copy = source;
    copy.Clone(strategy, doc);
    return copy;
}

bool GrSameDocument(const GAObject& object, const GADoc& doc) {
    return object.GetDoc().GetObjectImp() == doc.GetObjectImp();
}
