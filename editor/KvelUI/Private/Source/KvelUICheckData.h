#pragma once
// Input checkers of data-entry fields. A checker keeps its own copy of the
// field's text, judges it after every edit and puts back the last
// acceptable text when it is not; on commit it normalises the text (numbers
// are evaluated, held to their range and written in the field's format).
// Kinds: numbers, numbers with units, dates with times and IPv4 addresses.
//
// The checker reaches its field only through KvelUICheckDataPane (the
// field's text, its broadcasts and its redraw), and reads its settings from
// the field's description entries through KvelUICheckDataDescription.
// UI thread only: all checkers share the last acceptable and the committed
// text, since one field is edited at a time.
#include <cstdint>
#include <string>

#include "DateTime.h"
#include "Listener.h"
#include "Uni16String.h"

namespace KvelUI {

// What a checker needs of the field it checks.
class KvelUICheckDataPane {
public:
    virtual ~KvelUICheckDataPane() = default;
    virtual KvelSys::Core::uni16string GetPaneText() = 0;
    virtual void SetPaneText(const KvelSys::Core::uni16string& text) = 0;
    // 'pvlu' and 'pval' to the field's listeners, without a parameter.
    virtual bool BroadcastPaneMessage(uint32_t code) = 0;
    virtual void Redraw() = 0;
};

// The field's entries of its UI description: the value of the entry of the
// field's identifier with the given tag.
class KvelUICheckDataDescription {
public:
    virtual ~KvelUICheckDataDescription() = default;
    virtual bool FindValue(uint32_t tag, int32_t& value) const = 0;
};

class KvelUICheckDataEntry {
public:
    // State: the text was set by the program, examined after an edit, or is
    // empty and accepted as empty.
    enum State : int32_t { kSetByProgram = 0, kExamined = 2, kAcceptedEmpty = 3 };

    // Reads 'mpty' (empty texts are allowed when non-zero).
    KvelUICheckDataEntry(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description);
    virtual uint32_t GetKind() const;
    virtual ~KvelUICheckDataEntry();
    KvelUICheckDataEntry(const KvelUICheckDataEntry&) = delete;
    KvelUICheckDataEntry& operator=(const KvelUICheckDataEntry&) = delete;
    // True when it had to change the text; the base takes everything.
    virtual bool CheckTyping();
    virtual bool CheckFinal();

    // After every edit by the user; true when the field's text was replaced.
    bool OnTextEdited();
    void Commit();
    void Revert();
    void AcceptPaneText();
    // False, nothing changed, for a text longer than the maximum length.
    bool SetText(const KvelSys::Core::uni16string& text);
    bool SetTextAndCheck(const KvelSys::Core::uni16string& text);

    const KvelSys::Core::uni16string& GetText() const { return fText; }
    int32_t GetState() const { return fState; }
    bool IsEmptyAllowed() const { return fEmptyAllowed; }
    // The field checked.
    KvelUICheckDataPane* GetCheckPane() const { return fPane; }
    // 0: no limit.
    void SetMaximumLength(int32_t length) { fMaximumLength = length < 0 ? 0 : length; }

protected:
    bool TooLong(const KvelSys::Core::uni16string& text) const;
    static KvelSys::Core::uni16string& LastAcceptableText();
    static KvelSys::Core::uni16string& CommittedText();

    KvelUICheckDataPane* fPane;
    KvelSys::Core::uni16string fText;
    int32_t fState = kExamined;
    bool fEmptyAllowed = false;
    int32_t fMaximumLength = 0;
};

class KvelUICheckDataValue : public KvelUICheckDataEntry {
public:
    // Sign mode: nothing, a space or '+' before values that are not
    // negative. Digit mode: fixed, trimmed with point, trimmed, integer.
    enum SignMode : int32_t { kNoSign = 0, kSpaceSign = 1, kPlusSign = 2 };
    enum DigitMode : int32_t { kFixed = 0, kTrimmedWithPoint = 1, kTrimmed = 2, kInteger = 3 };
    // Fraction digits beyond this do not fit the 64-bit parts of a text.
    static constexpr int32_t kMaxFractionDigits = 18;

    // Reads 'sign', 'minv', 'maxv', 'fdig', 'idig' and 'mdig'.
    KvelUICheckDataValue(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description);
    uint32_t GetKind() const override;
    bool CheckTyping() override;
    bool CheckFinal() override;

    // Left to right, without precedence: "2+3*4" is 20; '.' or ',' separate
    // the fraction; a division by zero is skipped.
    virtual bool Evaluate(const KvelSys::Core::uni16string& text, double& value);
    // True when the text is not empty.
    virtual bool Format(double value, KvelSys::Core::uni16string& text);
    virtual double NextUp(double value);
    virtual double NextDown(double value);

    // False, nothing changed, outside [minimum, maximum].
    bool SetValue(double value);
    bool SetIntValue(int32_t value);
    double GetValue() const { return fValue; }
    void StepUp();
    void StepDown();

    void SetMinimum(double minimum) { fMinimum = minimum; }
    void SetMaximum(double maximum) { fMaximum = maximum; }
    void SetStep(double step) { fStep = step; }
    void SetSignMode(int32_t mode) { fSignMode = mode; }
    void SetDigits(int32_t integerDigits, int32_t fractionDigits, int32_t digitMode);
    void GetDigits(int32_t& integerDigits, int32_t& fractionDigits, int32_t& digitMode) const;

protected:
    // The number as the format writes it, without a unit.
    KvelSys::Core::uni16string FormatNumber(double value) const;
    // Reads the text left to right; `unitText`, when given, receives the
    // first unit text written after a number.
    bool EvaluateText(const KvelSys::Core::uni16string& text, double& value,
                      KvelSys::Core::uni16string* unitText) const;
    double StepValue(double value, bool up) const;
    // In digit mode 3 the whole part, by SetIntValue; else by SetValue.
    void StepTo(double next);

    int32_t fSignMode = kNoSign;
    double fValue = 0;
    double fMinimum = -2147483648.0;
    double fMaximum = 2147483647.0;
    double fStep = 1.0;
    int32_t fFractionDigits = 4;
    int32_t fIntegerDigits = 0;
    int32_t fDigitMode = kFixed;
};

class KvelUICheckDataUnitValue : public KvelUICheckDataValue, public KvelSys::Listener {
public:
    // Reads 'unis' (unit system), else 'unit' and 'unip'; registers with
    // the unit manager.
    KvelUICheckDataUnitValue(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description);
    uint32_t GetKind() const override;

    bool Evaluate(const KvelSys::Core::uni16string& text, double& value) override;
    bool Format(double value, KvelSys::Core::uni16string& text) override;
    double NextUp(double value) override;
    double NextDown(double value) override;

    // Reads the system's settings; the text is not rewritten.
    void SetUnitSystem(int32_t system);
    // Rewrites the current text in the new unit.
    void SetUnit(int32_t unit, int32_t power);
    void SetScale(double scale) { fScale = scale; }
    void SetShowUnit(bool show) { fShowUnit = show; }
    void RefreshFromUnitSystem();

    int32_t GetUnitSystem() const { return fUnitSystem; }
    int32_t GetUnit() const { return fUnit; }
    int32_t GetUnitPower() const { return fUnitPower; }
    double GetScale() const { return fScale; }

    // 'ussc' of the checker's own system shows the value in its new form.
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload) override;

private:
    double ScaleToPower() const;
    // Stepped in the shown unit, back in the held one.
    double StepInUnit(double value, bool up) const;

    int32_t fUnitSystem = -1;
    int32_t fUnit = 0;
    int32_t fUnitPower = 1;
    bool fShowUnit = true;
    double fScale = 1.0;
};

class KvelUICheckDataDateTime : public KvelUICheckDataEntry {
public:
    KvelUICheckDataDateTime(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description);
    uint32_t GetKind() const override;
    // The date typed in the locale's short form, shown with the time.
    bool CheckFinal() override;
    // "YYYY-MM-DDThh:mm:ssZ"; another form gives an empty date-time.
    bool SetDateTimeText(const std::string& text);
    const KvelSys::DateTime& GetDateTime() const { return fDateTime; }

private:
    KvelSys::Core::uni16string FormatDateTime() const;
    KvelSys::DateTime fDateTime;
};

class KvelUICheckDataIP : public KvelUICheckDataEntry {
public:
    KvelUICheckDataIP(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description);
    uint32_t GetKind() const override;
    // Four numbers held to 0..255; more are dropped, fewer restore the
    // committed text.
    bool CheckFinal() override;
};

}  // namespace KvelUI
