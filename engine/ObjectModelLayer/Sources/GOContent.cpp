#include "GOContent.h"

const GOTypeSet& GOContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContent::GetTypeSet() const { return ClassTypeSet(); }

GOContentObject* GOContent::GetCurrent() const { return nullptr; }
