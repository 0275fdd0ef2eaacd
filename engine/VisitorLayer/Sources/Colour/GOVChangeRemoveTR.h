#pragma once
// Removes the custom transfer functions (ExtGState "TR" and "TR2", one
// function or one per colorant) of the elements of its variant: 0 every
// object, 1 text and line art, 2 images. The every-object variant also
// deletes, at the end of the document, the "TR" and "TR2" of every
// ExtGState that the pages' own resources and their trap network and
// printer's mark appearances reach, used by content or not.
#include <cstdint>

#include "GOVColorControlRemoval.h"

class GADoc;

class GOVChangeRemoveTR : public GOVColorControlRemoval {
public:
    explicit GOVChangeRemoveTR(int32_t objectType = 0);
    GOVChangeRemoveTR(const GOVChangeRemoveTR& other) = default;

    // Files the prototypes of the variants 0, 2 and 1.
    static void Register();
    static int32_t IdentityOf(int32_t objectType);

    GOVisitorBase* Clone() const override;
    int32_t ChangeEndDocument(GODocument* object) override;

    // Deletes the entries from the ExtGStates the page-tree walk reaches;
    // the number of dictionaries changed.
    static int32_t RemoveDocumentTransfers(const GADoc& doc);

protected:
    bool RemoveControl(GOElement& element) override;
};
