/*
 * Keeps a pane's text and a model's value in step. Changes of model, convertor or validator and
 * the model's own messages all end in Refresh, which converts the value and shows it. Edits go the
 * other way, through AcceptEdit while typing and Commit at the end.
 */
#include "KvelUIModelText.h"

#include "KvelUIPane.h"
#include "KvelUIPaneDataEntry.h"

namespace KvelUI {

KvelUIModelText::KvelUIModelText(KvelUIPane& pane) : fPane(pane), fConvertor(new KvelUIDefaultStringConvertor) {}

KvelUIModelText::~KvelUIModelText() {
    if (fModel) fModel->RemoveListener(&fPane);
    delete fValidator;
    delete fConvertor;
}

void KvelUIModelText::SetModel(KvelUIModel* model) {
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(&fPane);
        fModel = model;
        if (fModel) fModel->AddListener(&fPane);
    }
    Refresh();
}

void KvelUIModelText::SetStringConvertor(KvelUIStringConvertor* convertor) {
    if (convertor == fConvertor) return;
    delete fConvertor;
    fConvertor = convertor;
    Refresh();
}

void KvelUIModelText::SetValidator(KvelUIValidator* validator) {
    if (validator == fValidator) return;
    delete fValidator;
    fValidator = validator;
    Refresh();
}

// Without a model the pane keeps its present text. The last accepted text follows the model only
// while a validator is set.
void KvelUIModelText::Refresh() {
    if (!fModel) return;
    const KvelSys::Core::uni16string text = fConvertor ? fConvertor->ToString(fModel) : KvelSys::Core::uni16string();
    if (fValidator) fLastAccepted = text;
    Show(text);
}

void KvelUIModelText::Show(const KvelSys::Core::uni16string& text) {
    fShowing = true;
    try {
        fPane.SetText(text);
    } catch (...) {
        // The flag must fall even when SetText throws, or later edits would still look like
        // program output.
        fShowing = false;
        throw;
    }
    fShowing = false;
}

bool KvelUIModelText::AcceptEdit() {
    if (!fValidator) return true;
    const KvelSys::Core::uni16string text = TextOfPane(fPane);
    // Only result 1 refuses an edit. Any other non-zero result lets typing go on but still stops
    // Commit.
    if (fValidator->Validate(text) == 1) return false;
    fLastAccepted = text;
    return true;
}

void KvelUIModelText::Commit() {
    const bool refused = fValidator && fValidator->Validate(TextOfPane(fPane)) != 0;
    if (!refused && fModel && fConvertor) fConvertor->FromString(fModel, TextOfPane(fPane));
    // Shows the value as the model now holds it, which also replaces a refused text.
    Refresh();
}

void KvelUIModelText::ModelMessage(KvelSys::Broadcaster* sender, uint32_t messageCode) {
    if (!fModel || sender != fModel) return;
    if (messageCode == kModelChanged)
        Refresh();
    else if (messageCode == kModelDestroyed)
        fModel = nullptr;
}

}  // namespace KvelUI
