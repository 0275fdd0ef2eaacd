#pragma once
// The value logic of the one-line fields over a model (the edit entry and
// the combo box): the model's value shown through a string convertor,
// each edit checked by an optional validator against the last accepted
// text, and the text written back through the convertor on commit.
#include <cstdint>

#include "Broadcaster.h"
#include "KvelUIConvertors.h"
#include "KvelUIModel.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPane;

class KvelUIModelText {
public:
    // The pane listens to the model; the convertor starts as the default.
    explicit KvelUIModelText(KvelUIPane& pane);
    ~KvelUIModelText();
    KvelUIModelText(const KvelUIModelText&) = delete;
    KvelUIModelText& operator=(const KvelUIModelText&) = delete;

    // Shows the model's text in every case.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fModel; }
    // Owned; the same object again changes nothing.
    void SetStringConvertor(KvelUIStringConvertor* convertor);
    void SetValidator(KvelUIValidator* validator);
    // Nothing without a model.
    void Refresh();
    // Shows a text without taking it for an edit.
    void Show(const KvelSys::Core::uni16string& text);
    bool IsShowing() const { return fShowing; }
    // After an edit: false when the validator refuses the field's text (the
    // caller shows the last accepted text again); else it is accepted.
    bool AcceptEdit();
    const KvelSys::Core::uni16string& GetLastAccepted() const { return fLastAccepted; }
    // A text the validator takes goes into the model; the model's text is
    // shown again in every case.
    void Commit();
    // 'modc' shows the model again, 'modd' forgets it.
    void ModelMessage(KvelSys::Broadcaster* sender, uint32_t messageCode);

private:
    KvelUIPane& fPane;
    KvelUIModel* fModel = nullptr;
    KvelUIStringConvertor* fConvertor;
    KvelUIValidator* fValidator = nullptr;
    KvelSys::Core::uni16string fLastAccepted;
    bool fShowing = false;
};

}  // namespace KvelUI
