#pragma once
// What a rendering pane of the editors draws: a form XObject in the engine's
// scratch document, with the bounding box [0 0 1 1], that the pane wraps
// into a form of its own and draws at its size. Subclasses fill the form and
// follow the pane's size.
#include <cstdint>

#include "GAObject.h"
#include "GNonCopyable.h"

class GOForm;

class GOAcrobatRenderingContents : public GNonCopyable {
public:
    // Makes the form; when the scratch document cannot take it there is no
    // form and nothing is deleted at the end.
    GOAcrobatRenderingContents();
    virtual ~GOAcrobatRenderingContents();

    // The pixel rectangle the contents are drawn at; the pane passes
    // (0, 0, width, height) whenever its size or its contents change.
    virtual void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;

    // The form's PDF object (invalid without a form).
    GAObject GetFormObject() const;
    GOForm* GetForm() const { return fForm; }

protected:
    // Writes the form's content stream anew from its objects.
    void RegenerateContent();

    bool fOwnsForm = false;
    GOForm* fForm = nullptr;
};
