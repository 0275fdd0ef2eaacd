#pragma once
// The action "Remove selection": removes the selected content objects,
// clipping objects, sub-paths of unselected paths and annotations. A form
// with content is kept unless the action was made to remove such forms; a
// marked container is kept while it has content (its selected children are
// removed one by one, and the container at its end once it is empty). Each
// removal is reported as "Removed %ObjectType%" with "object" or
// "embedded PostScript fragments"; annotations go to "Remove annotation",
// which reports its own removals.
#include <cstdint>

#include "GOVRemove.h"

class GOVRemoveAnnot;

class GOVDefaultRemove : public GOVDefaultRemoveBase {
public:
    explicit GOVDefaultRemove(bool removeNonEmptyForms = false);
    // Copies the flag; the copy makes its own annotation remover.
    GOVDefaultRemove(const GOVDefaultRemove& other);
    ~GOVDefaultRemove() override;

    GOVisitorBase* Clone() const override { return new GOVDefaultRemove(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t RemoveContentObject(GOContentObject* object) override;
    int32_t RemoveClippingObject(GOClippingObject* clip) override;
    int32_t RemoveSubPath(GOSubPath* subPath) override;
    int32_t RemoveAnnotation(GOAnnotation* annotation) override;

    bool RemovesNonEmptyForms() const { return fRemoveNonEmptyForms; }

private:
    // Records the kind of what is being removed (4309531 or 4309532).
    void SetObjectType(int32_t text);

    bool fRemoveNonEmptyForms;
    GOVRemoveAnnot* fAnnotationRemover = nullptr;
    bool fOwnsAnnotationRemover = false;
};
