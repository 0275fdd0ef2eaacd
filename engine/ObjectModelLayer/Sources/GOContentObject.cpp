#include "GOContentObject.h"

const GOTypeSet& GOContentObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContentObject::GetTypeSet() const { return ClassTypeSet(); }
