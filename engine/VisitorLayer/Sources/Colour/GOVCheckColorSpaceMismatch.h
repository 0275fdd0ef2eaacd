#pragma once
// Reports each painted colour whose colour-space type differs from the
// blending colour space of the innermost enclosing transparency group
// (page or form) that has one; colour outside every such group is not
// judged. The own types are compared, no base space followed. Every hit
// marks the shared compliance flag failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVCheckColorSpaceMismatch : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4765;

    GOVCheckColorSpaceMismatch();
    // The copy starts with an empty stack.
    GOVCheckColorSpaceMismatch(const GOVCheckColorSpaceMismatch& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void PrepareRun() override;

    // Every page and form, selected or not, keeps the stack of group spaces.
    void BeginPage(GOPage* object) override;
    void EndPage(GOPage* object) override;
    void BeginForm(GOForm* object) override;
    void EndForm(GOForm* object) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    // The document itself is no hit.
    void LogDocument(GODocument*) override {}

    void CheckColorSpace(GOColorSpaceResource* space);
    int32_t GetStackDepth() const { return fBlendSpaceStack.Count(); }

private:
    template <class Painted>
    void CheckPainted(Painted* object);
    void Push(GOColorSpaceResource* space);
    void Pop(GOColorSpaceResource* space);

    // The group spaces that the pages and forms keep; none is owned here.
    GTable<GOColorSpaceResource*> fBlendSpaceStack;
};
