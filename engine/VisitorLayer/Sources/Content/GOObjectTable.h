#pragma once
// A table of objects that owns them, shared through a counted pointer: the
// grabbed objects an action keeps and its copies use.
#include "GOObject.h"
#include "GPtrTable.h"
#include "GSmartPtr.h"
#include "GValueImp.h"

class GOObjectTable : public GPtrTable<GOObject> {
public:
    GOObjectTable() : GPtrTable<GOObject>(true) {}
};

typedef GSmartPtr<GOObjectTable> GOObjectTableRef;

template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<GOObjectTableRef> {
    static constexpr uint32_t kType = GValueImp::kTypeObjectTablePtr;
};
