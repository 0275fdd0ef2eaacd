#pragma once
// Removes the document's object compression (compressed object streams).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveComprObjStreams : public GOVDeclaredVisitor {
public:
    GOVRemoveComprObjStreams() : GOVDeclaredVisitor("GOVRemoveComprObjStreams", kFamilyRemove, 3243, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveComprObjStreams(*this); }
};
