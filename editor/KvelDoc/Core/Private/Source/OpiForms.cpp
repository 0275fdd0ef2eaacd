/*
 * Wraps objects filled with a file-backed picture in forms carrying OPI data, just before a save.
 * The save hook sends a visitor through the document; it collects one action for each qualifying
 * object and runs the batch on leaving a page content, with leftovers run by its destructor. An
 * action builds its form once in Do and leaves the placing to Redo, so Undo and Redo move the
 * object out of and into that same form. A flag tells whether the document or the action owns the
 * form.
 */
#include "OpiForms.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "OpiInfo.h"
#include "PdfBindings.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "WriteOptions.h"

namespace KvelDoc {

namespace {

constexpr uint32_t kWrappedChange = 0x1002 | 0x204 | 0x104 | 8;

const KvelPaint::PicturePaint* PictureFill(const Blendable& object) {
    const auto* fillable = dynamic_cast<const Fillable*>(&object);
    // This type check is what makes the static cast below valid.
    if (fillable == nullptr || KvelPaint::GetType(fillable->FillPaint()) != KvelPaint::Paint::Picture) return nullptr;
    return static_cast<const KvelPaint::PicturePaint*>(fillable->FillPaint().get());
}

std::shared_ptr<KvelSys::FileSpec> OpiFileOf(const KvelPaint::PicturePaint& paint) {
    return paint.GetPicture() ? paint.GetPicture()->GetFileSpec() : nullptr;
}

// Maps a point of the unit square through the picture's matrix. With a = 200, d = 100, b = c = 0,
// tx = 10 and ty = 20, (1, 1) lands on (210, 120).
KvelObj::Point Placed(const KvelPaint::Transformation& m, double u, double v) {
    return KvelObj::PointFromDoubles(m.a * u + m.c * v + m.tx, m.b * u + m.d * v + m.ty);
}

// Collects first: the wrapping changes the tree being walked, so each page
// content's objects are wrapped once its walk is over.
class AddFormForEveryFillableThatNeedsOpi : public VisitorBase {
public:
    AddFormForEveryFillableThatNeedsOpi() = default;
    AddFormForEveryFillableThatNeedsOpi(const AddFormForEveryFillableThatNeedsOpi&) = delete;
    AddFormForEveryFillableThatNeedsOpi& operator=(const AddFormForEveryFillableThatNeedsOpi&) = delete;
    ~AddFormForEveryFillableThatNeedsOpi() override {
        ExecuteCollected();
    }

    // A form that already has OPI information is not entered, so a second save does not wrap its
    // picture again.
    bool VisitForm(Form& form) override { return !form.GetOpiInfo() && VisitorBase::VisitForm(form); }
    // A page never read holds nothing to wrap, and is not read for it.
    bool VisitPageContent(PageContent& content) override {
        const std::shared_ptr<PdfContent> source = content.GetSource();
        if (source && source->IsBound() && !source->IsRead()) return false;
        return VisitorBase::VisitPageContent(content);
    }
    void LeaveFillable(Fillable& object) override {
        const KvelPaint::PicturePaint* picture = PictureFill(object);
        if (picture == nullptr || !OpiFileOf(*picture) || object.IsInsideClippingPath()) return;
        fActions.push_back(new AddFormWithOpiAction(object));
    }
    void LeavePageContent(PageContent&) override { ExecuteCollected(); }

private:
    void ExecuteCollected() {
        // Execute takes each action over, whatever its outcome.
        std::vector<AddFormWithOpiAction*> actions;
        // The member is emptied before anything runs, so the later call from the destructor cannot
        // execute an action twice.
        actions.swap(fActions);
        for (AddFormWithOpiAction* action : actions) action->Execute();
    }

    std::vector<AddFormWithOpiAction*> fActions;
};

}  // namespace

AddFormWithOpiAction::AddFormWithOpiAction(Blendable& object)
    : ContentAction(object.GetContent(), Security::Permissions(Security::kWrite)), fObject(&object) {
    SetLinked(true);
}

AddFormWithOpiAction::~AddFormWithOpiAction() {
    // While the form is in the document it is not the action's to delete; before Do has placed it,
    // or after Undo, it is.
    if (!fFormInDocument) delete fForm;
}

KvelSys::Core::uni16string AddFormWithOpiAction::GetName() const { return u"<SYSTEM> create form for opi"; }

void AddFormWithOpiAction::Do() {
    const KvelPaint::PicturePaint* picture = PictureFill(*fObject);
    const std::shared_ptr<KvelSys::FileSpec> file = picture ? OpiFileOf(*picture) : nullptr;
    if (!file) throw std::logic_error("the object's picture has no OPI file");
    auto form = std::make_unique<Form>();
    form->SetTransparency(std::make_shared<KvelBlend::Transparency>());
    const int32_t width = picture->GetPicture()->GetWidth();
    const int32_t height = picture->GetPicture()->GetHeight();
    const KvelPaint::Transformation& m = picture->GetTransformation();
    // Three corners are enough, as the fourth follows from the parallelogram: (0, 1) + (1, 0) -
    // (1, 1) = (0, 0).
    const KvelImg::OpiPosition position(Placed(m, 0, 1), Placed(m, 1, 1), Placed(m, 1, 0));
    form->SetOpiInfo(std::make_shared<KvelImg::OpiInfo>(*file, KvelSys::Core::uni16string(file->GetFullPath()),
                                                        KvelImg::OpiSize{width, height},
                                                        KvelImg::OpiCropRect{0, 0, width, height}, position));
    // Handed to the member before placing, so the destructor frees the form if Redo throws.
    fForm = form.release();
    Redo();
}

void AddFormWithOpiAction::Redo() {
    if (fFormInDocument || fForm == nullptr) return;
    ChangesBracket bracket;
    // The form goes in while the object still holds its place in the list; removing the object
    // first would lose the position.
    if (fObject->GetContent() == nullptr || !fForm->InsertAfter(*fObject))
        throw std::logic_error("the object has no place for a form");
    fFormInDocument = true;
    fObject->Remove();
    fForm->AddObject(fObject);
    AddChange(*fForm, WhatFlags(kWrappedChange));
}

void AddFormWithOpiAction::Undo() {
    if (!fFormInDocument) return;
    ChangesBracket bracket;
    fObject->Remove();
    // The same order in reverse: the form marks the position until the object is back, and is then
    // kept for a later Redo.
    if (!fObject->InsertBefore(*fForm)) throw std::logic_error("the form has no place to give back");
    fForm->Remove();
    fFormInDocument = false;
    AddChange(*fObject, WhatFlags(kWrappedChange));
}

void AddFormsForOpiPictures(Document& document) {
    // Declared before the visitor, so it outlives it: actions run by the visitor's destructor
    // still fall inside this bracket.
    ChangesBracket bracket;
    AddFormForEveryFillableThatNeedsOpi visitor;
    document.Accept(visitor);
}

void RegisterOpiFormSaveStep() {
    static std::once_flag once;
    std::call_once(once, [] { AddSaveHook([](Document& document, const WriteOptions&) { AddFormsForOpiPictures(document); }); });
}

}  // namespace KvelDoc
