/*
 * Carries values between typed models and text. A stored model compares, stores and then
 * announces, so a listener that reads back sees the new value and an equal one causes no
 * broadcast. Formatters and parsers first cast the model to the type they serve; a parser calls
 * SetValue only after its text was read successfully. Quantities are formatted and parsed against
 * a fixed unit or, when a category is set, the quantity manager's current one, and are converted
 * to the model's unit before they are stored.
 */
#include "KvelUIValueModels.h"

#include "KvelUIExpressions.h"
#include "Metric.h"
#include "MetricFormat.h"
#include "MetricParser.h"
#include "QuantityManager.h"

namespace KvelUI {

using KvelSys::Core::uni16string;

void KvelUIPersistentDoubleModel::SetValue(double value) {
    // Not-a-number differs even from itself, so setting it again stores and announces each time.
    if (value != fValue) {
        fValue = value;
        Changed();
    }
}

void KvelUIPersistentIntModel::SetValue(int32_t value) {
    if (value != fValue) {
        fValue = value;
        Changed();
    }
}

bool KvelUIPersistentStringModel::SetValue(const uni16string& value) {
    if (value == fValue) return false;
    fValue = value;
    return Changed();
}

void KvelUIPersistentUnitModel::SetValue(double value) {
    if (value != fValue) {
        fValue = value;
        Changed();
    }
}

uni16string KvelUIDoubleModelFormatter::Format(KvelUIModel* model) {
    // dynamic_cast gives null for a null model as well as for one of another type, so one test
    // covers both.
    auto* typed = dynamic_cast<KvelUIDoubleModel*>(model);
    return typed ? FormatFixedDouble(typed->GetValue(), fPrecision, fFlags) : uni16string();
}

uni16string KvelUIIntModelFormatter::Format(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIIntModel*>(model);
    if (!typed) return uni16string();
    const std::string digits = std::to_string(typed->GetValue());
    // to_string yields only ASCII digits and a minus sign, so each character can be widened as it
    // is.
    return uni16string(digits.begin(), digits.end());
}

uni16string KvelUIStringModelFormatter::Format(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIStringModel*>(model);
    return typed ? typed->GetValue() : uni16string();
}

// The precision 0 counts only for an empty category; otherwise Format takes unit and precision
// from the quantity manager.
KvelUIUnitModelFormatter::KvelUIUnitModelFormatter(const std::string& category, int32_t flags)
    : fCategory(category), fPrecision(0), fFlags(flags) {}

KvelUIUnitModelFormatter::KvelUIUnitModelFormatter(const KvelSys::Unit& displayUnit, int32_t precision, int32_t flags)
    : fDisplayUnit(displayUnit), fPrecision(precision), fFlags(flags) {}

uni16string KvelUIUnitModelFormatter::Format(KvelUIModel* model) {
    auto* typed = dynamic_cast<KvelUIUnitModel*>(model);
    if (!typed) return uni16string();
    KvelSys::Unit unit = fDisplayUnit;
    int32_t precision = fPrecision;
    if (!fCategory.empty()) {
        const KvelSys::QuantityManager& quantities = KvelSys::QuantityManager::Instance();
        unit = quantities.GetUnitOfQuantity(fCategory);
        precision = quantities.GetPrecisionOfQuantity(fCategory);
    }
    const KvelSys::Unit modelUnit = typed->GetUnit();
    // Only these two bits pass through from the caller; automatic data sizes are switched on below
    // by the model's dimension.
    uint32_t flags =
        static_cast<uint32_t>(fFlags) & (KvelSys::kMetricFormatPlusSign | KvelSys::kMetricFormatAbbreviation);
    if (modelUnit.HasSameDimension(KvelSys::Unit::Byte())) flags |= KvelSys::kMetricFormatAutoDataSize;
    return KvelSys::FormatMetric(KvelSys::Metric(typed->GetValue(), modelUnit), unit, precision, flags);
}

void KvelUIDoubleModelParser::Parse(KvelUIModel* model, const uni16string& text) {
    auto* typed = dynamic_cast<KvelUIDoubleModel*>(model);
    double value = 0;
    if (typed && ReadWholeDouble(text, value)) typed->SetValue(value);
}

void KvelUIDoubleModelArithmeticParser::Parse(KvelUIModel* model, const uni16string& text) {
    auto* typed = dynamic_cast<KvelUIDoubleModel*>(model);
    double value = 0;
    if (typed && EvaluateDoubleExpression(text, value)) typed->SetValue(value);
}

void KvelUIIntModelArithmeticParser::Parse(KvelUIModel* model, const uni16string& text) {
    auto* typed = dynamic_cast<KvelUIIntModel*>(model);
    int32_t value = 0;
    if (typed && EvaluateIntExpression(text, value)) typed->SetValue(value);
}

void KvelUIStringModelParser::Parse(KvelUIModel* model, const uni16string& text) {
    if (auto* typed = dynamic_cast<KvelUIStringModel*>(model)) typed->SetValue(text);
}

KvelUIUnitModelParser::KvelUIUnitModelParser(const std::string& category) : fCategory(category) {}

KvelUIUnitModelParser::KvelUIUnitModelParser(const KvelSys::Unit& implicitUnit) : fImplicitUnit(implicitUnit) {}

void KvelUIUnitModelParser::Parse(KvelUIModel* model, const uni16string& text) { ParseWith(model, text, false); }

// Both unit parsers come through here. The arithmetic flag only selects the text reader, so the
// dimension check and the conversion are the same for both.
void KvelUIUnitModelParser::ParseWith(KvelUIModel* model, const uni16string& text, bool arithmetic) {
    auto* typed = dynamic_cast<KvelUIUnitModel*>(model);
    if (!typed) return;
    const KvelSys::Unit implicitUnit =
        fCategory.empty() ? fImplicitUnit : KvelSys::QuantityManager::Instance().GetUnitOfQuantity(fCategory);
    KvelSys::Metric quantity(1.0, KvelSys::Unit());
    const bool parsed = arithmetic ? KvelSys::ParseMetricExpression(text, quantity, implicitUnit)
                                   : KvelSys::ParseMetric(text, quantity, implicitUnit);
    if (!parsed) return;
    const KvelSys::Unit modelUnit = typed->GetUnit();
    if (!quantity.GetUnit().HasSameDimension(modelUnit)) return;
    // The model holds a bare number in its own unit: 1 inch typed for a millimetre model is stored
    // as 25.4.
    quantity.ConvertTo(modelUnit);
    typed->SetValue(quantity.GetValue());
}

void KvelUIUnitModelArithmeticParser::Parse(KvelUIModel* model, const uni16string& text) {
    ParseWith(model, text, true);
}

}  // namespace KvelUI
