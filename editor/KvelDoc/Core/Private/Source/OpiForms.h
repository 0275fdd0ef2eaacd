#pragma once
// Before a document is written, every filled object whose picture stands
// for a high-resolution file (its OPI reference) is wrapped in a form that
// carries the OPI information, for the writer to give the form its OPI
// dictionary. The wrapping is an undoable action linked to the step before
// it.
#include <memory>

#include "Actions.h"

namespace KvelDoc {

class Blendable;
class Form;

class AddFormWithOpiAction : public ContentAction {
public:
    explicit AddFormWithOpiAction(Blendable& object);
    ~AddFormWithOpiAction() override;

    KvelSys::Core::uni16string GetName() const override;
    void Do() override;
    void Redo() override;
    void Undo() override;

    Form* GetForm() const { return fForm; }

private:
    Blendable* fObject;
    Form* fForm = nullptr;
    bool fFormInDocument = false;
};

// Wraps every filled object of the document's read pages whose picture has
// an OPI reference, outside clipping paths and OPI forms.
void AddFormsForOpiPictures(Document& document);
// Adds that step to the document writers run before every save (once).
void RegisterOpiFormSaveStep();

}  // namespace KvelDoc
