// Values as users type them into fields: the input, one 16-bit unit per
// byte, goes through both calculators, the plain number reader, the
// data-entry checkers (commit and the number format of every width), the
// unit text reader and the duration and date readers. A refused text must
// leave the value as it was; every text written stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KvelUICheckData.h"
#include "KvelUIExpressions.h"
#include "KvelUILocaleTexts.h"
#include "KvelUIUnitManager.h"

namespace {

// Longer than any field holds; the nesting limit, not this, bounds depth.
constexpr size_t kTypedValueFuzzMaxBytes = 1 << 16;

using KvelSys::Core::uni16string;

class Field : public KvelUI::KvelUICheckDataPane {
public:
    uni16string GetPaneText() override { return fText; }
    void SetPaneText(const uni16string& text) override { fText = text; }
    bool BroadcastPaneMessage(uint32_t) override { return true; }
    void Redraw() override {}
    uni16string fText;
};

void Commit(KvelUI::KvelUICheckDataEntry& check, Field& field, const uni16string& text) {
    field.fText = text;
    check.OnTextEdited();
    field.fText = text;
    check.Commit();
    check.AcceptPaneText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kTypedValueFuzzMaxBytes) return 0;
    const uni16string text(data, data + size);

    double d = -1234.5;
    if (!KvelUI::EvaluateDoubleExpression(text, d) && d != -1234.5) std::abort();
    int32_t n = -12345;
    if (!KvelUI::EvaluateIntExpression(text, n) && n != -12345) std::abort();
    double plain = -1234.5;
    if (!KvelUI::ReadWholeDouble(text, plain) && plain != -1234.5) std::abort();

    Field field;
    KvelUI::KvelUICheckDataValue value(&field, nullptr);
    Commit(value, field, text);
    // The first bytes choose a format; every value the text gave is written.
    if (size >= 3) {
        value.SetDigits(data[0] % 24, data[1] % 24, data[2] % 5);
        value.SetSignMode(data[0] % 3);
    }
    uni16string formatted;
    value.Format(value.GetValue(), formatted);
    if (formatted.size() > 127) std::abort();
    double evaluated = 0;
    if (value.Evaluate(text, evaluated)) value.Format(evaluated, formatted);
    if (formatted.size() > 127) std::abort();

    KvelUI::KvelUICheckDataUnitValue unitValue(&field, nullptr);
    Commit(unitValue, field, text);
    KvelUI::KvelUICheckDataIP address(&field, nullptr);
    Commit(address, field, text);

    KvelUI::ConvertTextUnitToMillimetres(1, text.data(), static_cast<int32_t>(text.size()), size % 26, 1);
    int32_t seconds = -7;
    const int32_t used = KvelUI::ParseDurationWith(text, u':', seconds);
    if ((used < 0 && seconds != -7) || used > static_cast<int32_t>(text.size())) std::abort();
    KvelSys::DateTime date;
    KvelUI::ParseDateInPattern(text, u"dd.MM.yyyy", u'.', date);
    return 0;
}
