/*
 * Carries values between panes and models by testing the model's real type at each call. A
 * dynamic_cast gives null for a null model as well as for one of another type, so both cases read
 * as 0 or an empty text and store nothing. The string convertor differs: it hands the model to its
 * formatter and parser and leaves the type to them.
 */
#include "KvelUIConvertors.h"

#include "KvelUIValueModels.h"

namespace KvelUI {

using KvelSys::Core::uni16string;

KvelUIDefaultStringConvertor::KvelUIDefaultStringConvertor()
    : fParser(new KvelUIStringModelParser), fFormatter(new KvelUIStringModelFormatter) {}

// Both objects are deleted with the convertor, so they must come from new and must not be shared
// with another convertor.
KvelUIDefaultStringConvertor::KvelUIDefaultStringConvertor(KvelUIModelFormatter* formatter, KvelUIModelParser* parser)
    : fParser(parser), fFormatter(formatter) {}

KvelUIDefaultStringConvertor::~KvelUIDefaultStringConvertor() {
    delete fFormatter;
    delete fParser;
}

uni16string KvelUIDefaultStringConvertor::ToString(KvelUIModel* model) {
    return fFormatter ? fFormatter->Format(model) : uni16string();
}

void KvelUIDefaultStringConvertor::FromString(KvelUIModel* model, const uni16string& text) {
    if (fParser) fParser->Parse(model, text);
}

int32_t KvelUIDefaultIntConvertor::GetValue(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIIntModel*>(model);
    return typed ? typed->GetValue() : 0;
}

void KvelUIDefaultIntConvertor::SetValue(KvelUIModel* model, int32_t value) {
    if (auto* typed = dynamic_cast<KvelUIIntModel*>(model)) typed->SetValue(value);
}

int32_t KvelUIDefaultTristateConvertor::GetState(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIIntModel*>(model);
    // The integer passes through unchecked: a model holding 7 reports state 7.
    return typed ? typed->GetValue() : 0;
}

void KvelUIDefaultTristateConvertor::SetState(KvelUIModel* model, int32_t state) {
    if (auto* typed = dynamic_cast<KvelUIIntModel*>(model)) typed->SetValue(state);
}

int32_t KvelUIBoolModelTristateConvertor::GetState(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIBoolModel*>(model);
    return typed && typed->GetValue() ? 1 : 0;
}

void KvelUIBoolModelTristateConvertor::SetState(KvelUIModel* model, int32_t state) {
    auto* typed = dynamic_cast<KvelUIBoolModel*>(model);
    // Any state other than 1 and -1 stores false, so 0 and 2 have the same effect.
    if (typed && state != -1) typed->SetValue(state == 1);
}

void KvelUIDefaultSpinConvertor::StepUp(KvelUIModel* model) {
    // KvelUISpinModel is not derived from KvelUIModel, so this casts across to a sibling base; it
    // succeeds only for an object that inherits both.
    if (auto* spin = dynamic_cast<KvelUISpinModel*>(model)) spin->Increment();
}

void KvelUIDefaultSpinConvertor::StepDown(KvelUIModel* model) {
    if (auto* spin = dynamic_cast<KvelUISpinModel*>(model)) spin->Decrement();
}

uni16string KvelUIDefaultURLConvertor::ToString(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIStringModel*>(model);
    return typed ? typed->GetValue() : uni16string();
}

void KvelUIDefaultURLConvertor::FromString(KvelUIModel* model, const uni16string& text) {
    if (auto* typed = dynamic_cast<KvelUIStringModel*>(model)) typed->SetValue(text);
}

}  // namespace KvelUI
