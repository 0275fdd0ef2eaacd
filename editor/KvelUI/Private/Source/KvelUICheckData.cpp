/*
 * Checks and formats what is typed into entry panes: plain text, numbers, numbers with units,
 * dates with times, and dotted numbers. Every edit goes through OnTextEdited, which runs
 * CheckTyping and puts the last acceptable text back on refusal; Commit then runs CheckFinal,
 * writes the resulting text to the pane and broadcasts a change. Numeric entries evaluate text
 * into fValue and format it back, and the unit entry overrides both directions to convert. The
 * last acceptable and the committed text are single static strings shared by all entries, so they
 * have to be loaded for an entry, as AcceptPaneText does, before it is edited.
 */
#include "KvelUICheckData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUILocaleTexts.h"
#include "KvelUIUnitManager.h"
#include "LocaleTexts.h"
#include "NumberText.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

bool IsEntryDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsEntryOperator(char16_t c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }

// A null description or a missing tag gives the fallback. The found flag tells a missing tag from
// one whose value happens to equal the fallback.
int32_t ReadCheckAttribute(const KvelUICheckDataDescription* description, const char (&tag)[5], int32_t fallback,
                      bool* found = nullptr) {
    int32_t value = 0;
    const bool has = description && description->FindValue(FourCharCode(tag), value);
    if (found) *found = has;
    return has ? value : fallback;
}

// A number token: an optional sign, digits, an optional '.' or ',' and
// digits; empty, a lone sign or a lone separator give 0.
double EntryTokenValue(const uni16string& text, size_t& at) {
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    double value = 0;
    for (; at < text.size() && IsEntryDigit(text[at]); ++at) value = value * 10 + (text[at] - u'0');
    if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
        ++at;
        // Each further digit weighs a tenth of the one before: "2,75" gives 2 + 0.7 + 0.05. A
        // second separator is left unread for the caller.
        double factor = 0.1;
        for (; at < text.size() && IsEntryDigit(text[at]); ++at) {
            value += (text[at] - u'0') * factor;
            factor *= 0.1;
        }
    }
    return negative ? -value : value;
}

}  // namespace

// --- KvelUICheckDataEntry ---

KvelUICheckDataEntry::KvelUICheckDataEntry(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description)
    : fPane(pane) {
    fEmptyAllowed = ReadCheckAttribute(description, "mpty", 0) != 0;
}

KvelUICheckDataEntry::~KvelUICheckDataEntry() = default;

uint32_t KvelUICheckDataEntry::GetKind() const { return FourCharCode("basi"); }

// False lets the typed text stand. An override that answers true has put another text into fText,
// which OnTextEdited then writes to the pane.
bool KvelUICheckDataEntry::CheckTyping() { return false; }

bool KvelUICheckDataEntry::CheckFinal() { return false; }

// The string is a function static, one for the whole process and not one per entry. Callers get a
// reference to it, so a value to be kept needs a copy.
uni16string& KvelUICheckDataEntry::LastAcceptableText() {
    static uni16string text;
    return text;
}

uni16string& KvelUICheckDataEntry::CommittedText() {
    static uni16string text;
    return text;
}

// A maximum of 0 or less means no limit; a text of exactly the maximum length still fits.
bool KvelUICheckDataEntry::TooLong(const uni16string& text) const {
    return fMaximumLength > 0 && text.size() > static_cast<size_t>(fMaximumLength);
}

// Answers true when the pane's text was refused and replaced, false when it stands.
bool KvelUICheckDataEntry::OnTextEdited() {
    fText = fPane->GetPaneText();
    if (fEmptyAllowed && fText.empty()) {
        // An allowed empty text skips CheckTyping. The last acceptable text is emptied too, so
        // that a refused next key leads back to the empty field and not to older text.
        fState = kAcceptedEmpty;
        LastAcceptableText().clear();
        return false;
    }
    fState = kExamined;
    if (TooLong(fText)) {
        fText = LastAcceptableText();
    } else if (!CheckTyping()) {
        LastAcceptableText() = fText;
        return false;
    }
    fPane->SetPaneText(fText);
    return true;
}

void KvelUICheckDataEntry::Commit() {
    // Text that does not even pass the typing check is not repaired: the entry goes back to the
    // committed text and nothing is broadcast.
    if (OnTextEdited()) {
        Revert();
        return;
    }
    // An accepted empty text must skip the final check, because a numeric entry evaluates empty
    // text as 0 and would fill the field with it.
    if (!(fText.empty() && fEmptyAllowed)) CheckFinal();
    fPane->SetPaneText(fText);
    if (fText != CommittedText()) {
        // The committed text is updated before the messages go out, so a listener already finds
        // the new one, and committing the same text twice broadcasts once.
        CommittedText() = fText;
        fPane->BroadcastPaneMessage(FourCharCode("pvlu"));
        fPane->BroadcastPaneMessage(FourCharCode("pval"));
    }
}

void KvelUICheckDataEntry::Revert() {
    // The pane is written first because OnTextEdited reads its text from there. That second pass
    // brings the state, and for numbers fValue, back in line with the restored text.
    fPane->SetPaneText(CommittedText());
    fText = CommittedText();
    OnTextEdited();
}

void KvelUICheckDataEntry::AcceptPaneText() {
    fText = fPane->GetPaneText();
    // Both shared texts are set before the check, so a refusal in OnTextEdited falls back to this
    // entry's text and not to that of the entry edited before.
    CommittedText() = fText;
    LastAcceptableText() = fText;
    OnTextEdited();
}

// Leaves the shared texts alone and broadcasts nothing. A text that is too long changes neither
// the entry nor the pane.
bool KvelUICheckDataEntry::SetText(const uni16string& text) {
    if (TooLong(text)) return false;
    fText = text;
    fPane->SetPaneText(fText);
    fState = text.empty() && fEmptyAllowed ? kAcceptedEmpty : kSetByProgram;
    return true;
}

bool KvelUICheckDataEntry::SetTextAndCheck(const uni16string& text) {
    if (TooLong(text)) return false;
    // CheckFinal may fall back on the committed text, which can belong to another entry at this
    // moment. This entry's current text is lent to both statics for the call, and the copies taken
    // here are put back afterwards. If fText is "10" and "abc" comes in, a numeric entry thus
    // returns to "10".
    const uni16string lastAcceptable = LastAcceptableText();
    const uni16string committed = CommittedText();
    LastAcceptableText() = fText;
    CommittedText() = fText;
    fText = text;
    const bool changed = CheckFinal();
    fPane->SetPaneText(fText);
    LastAcceptableText() = lastAcceptable;
    CommittedText() = committed;
    return changed;
}

// --- KvelUICheckDataValue ---

KvelUICheckDataValue::KvelUICheckDataValue(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description)
    : KvelUICheckDataEntry(pane, description) {
    const int32_t sign = ReadCheckAttribute(description, "sign", kNoSign);
    // A sign mode outside the known range leaves the member's initial value in place.
    if (sign >= kNoSign && sign <= kPlusSign) fSignMode = sign;
    fMinimum = ReadCheckAttribute(description, "minv", std::numeric_limits<int32_t>::min());
    fMaximum = ReadCheckAttribute(description, "maxv", std::numeric_limits<int32_t>::max());
    fFractionDigits = ReadCheckAttribute(description, "fdig", fFractionDigits);
    fIntegerDigits = ReadCheckAttribute(description, "idig", fIntegerDigits);
    const int32_t mode = ReadCheckAttribute(description, "mdig", kFixed);
    // The range test relies on kTrimmedWithPoint being the lowest and kInteger the highest digit
    // mode.
    fDigitMode = mode >= kTrimmedWithPoint && mode <= kInteger ? mode : kFixed;
}

uint32_t KvelUICheckDataValue::GetKind() const { return FourCharCode("valu"); }

// Works strictly from left to right without precedence: "2+3*4" gives 20. Empty text gives 0 and
// succeeds. The value is written only on success.
bool KvelUICheckDataValue::EvaluateText(const uni16string& text, double& value, uni16string* unitText) const {
    double result = 0;
    // Starting with a pending plus adds the first number to 0; a leading minus simply takes its
    // place, so "-5" gives -5. After each number pending is 0, which makes an operator compulsory:
    // "5 6" fails.
    char16_t pending = u'+';
    size_t at = 0;
    bool unitFound = false;
    for (;;) {
        while (at < text.size() && text[at] == u' ') ++at;
        if (at >= text.size()) break;
        if (IsEntryOperator(text[at])) {
            pending = text[at++];
        } else if (pending == 0) {
            return false;
        }
        while (at < text.size() && text[at] == u' ') ++at;
        // The token reads a sign of its own after the operator, so "3*-2" gives -6. A character
        // that cannot start a number is not consumed and counts as 0.
        const double number = EntryTokenValue(text, at);
        switch (pending) {
            case u'+': result += number; break;
            case u'-': result -= number; break;
            case u'*': result *= number; break;
            default:
                // Dividing by 0 leaves the result as it was. This also keeps a half-typed "8/" at
                // 8.
                if (number != 0) result /= number;
                break;
        }
        pending = 0;
        // Unit names are accepted only if the caller asks for them; otherwise the letters in "5
        // cm" are met without a pending operator and the text fails. The first name found is
        // reported and later ones are skipped.
        if (unitText) {
            while (at < text.size() && text[at] == u' ') ++at;
            const size_t start = at;
            while (at < text.size() && text[at] != u' ' && !IsEntryOperator(text[at]) && !IsEntryDigit(text[at])) ++at;
            if (!unitFound && at > start) {
                *unitText = text.substr(start, at - start);
                unitFound = true;
            }
        }
    }
    value = result;
    return true;
}

bool KvelUICheckDataValue::Evaluate(const uni16string& text, double& value) {
    return EvaluateText(text, value, nullptr);
}

// Scales by a power of ten, rounds to a whole number and splits that: 3.14159 with two fraction
// digits becomes 314, then 3 and 14. Halves round upwards, so without fraction digits 2.5 gives 3
// and -2.5 gives -2.
uni16string KvelUICheckDataValue::FormatNumber(double x) const {
    const int32_t f = std::max(0, std::min(fFractionDigits, kMaxFractionDigits));
    const int32_t i = std::max(0, fIntegerDigits);
    const int32_t m = fDigitMode;
    uint64_t k = 1;
    if (m != kInteger)
        for (int32_t d = 0; d < f; ++d) k *= 10;
    const int32_t shownFraction = k == 1 ? 0 : f;
    // The parts are 64-bit: what does not fit them shows as asterisks, as
    // digits beyond the integer digits do.
    const double rounded = std::floor(x * static_cast<double>(k) + 0.5);
    const bool negative = x < 0;
    const double magnitude = std::fabs(rounded);
    // Keeps the width of the field visible: three integer and two fraction digits give "***.**".
    // Without an integer limit one asterisk stands for the whole part.
    auto stars = [&] {
        uni16string text(static_cast<size_t>(i > 0 ? i : 1), u'*');
        if (m != kInteger && f > 0) {
            text += u'.';
            text.append(static_cast<size_t>(f), u'*');
        }
        return text;
    };
    // Written as a negated comparison so that NaN ends here too. Converting a value of 2^64 or
    // more to uint64_t would be undefined.
    if (!(magnitude < 18446744073709551616.0)) return stars();
    const uint64_t y = static_cast<uint64_t>(magnitude);
    uint64_t integer = y / k;
    uint64_t fraction = y % k;

    // Built from the right; 20 integer digits, 18 fraction digits, the
    // point and the sign are far inside the buffer.
    constexpr int kBuffer = 127;
    char16_t buffer[kBuffer];
    int at = kBuffer;
    auto put = [&](char16_t c) {
        if (at > 0) buffer[--at] = c;
    };
    int32_t digits = shownFraction;
    // Drops trailing zeros: with two fraction digits 1.50 has the fraction 50, which becomes 5
    // with one digit left.
    if (m == kTrimmedWithPoint || m == kTrimmed) {
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
    }
    if (m != kInteger)
        for (int32_t d = 0; d < digits; ++d) {
            put(static_cast<char16_t>(u'0' + fraction % 10));
            fraction /= 10;
        }
    // Under kTrimmed the point disappears together with the last fraction digit; kTrimmedWithPoint
    // keeps it.
    if (m == kFixed || m == kTrimmedWithPoint || (m == kTrimmed && digits > 0)) put(u'.');
    const int limit = i > 0 ? i : at / 2;
    int written = 0;
    // Runs at least once, so 0.5 keeps its 0 before the point. The limit is tested before each
    // digit: with three integer digits, 1000 turns into asterisks at the fourth.
    do {
        if (written == limit) return stars();
        put(static_cast<char16_t>(u'0' + integer % 10));
        integer /= 10;
        ++written;
    } while (integer > 0);
    if (at == 0) return stars();
    // The sign is not counted against the integer digits, and a minus takes precedence over the
    // sign mode.
    if (negative)
        put(u'-');
    else if (fSignMode == kSpaceSign)
        put(u' ');
    else if (fSignMode == kPlusSign)
        put(u'+');
    return uni16string(buffer + at, buffer + kBuffer);
}

bool KvelUICheckDataValue::Format(double value, uni16string& text) {
    text = FormatNumber(value);
    return !text.empty();
}

// Moves to the next multiple of the step, not by one step: with step 5, 7 goes up to 10 and down
// to 5, and 10 goes up to 15. The extra thousandth of a step absorbs floating-point noise:
// 9.9999999 counts as 10 and goes to 15, where a plain 1.0 would stop at 10. A step of 0 changes
// nothing.
double KvelUICheckDataValue::StepValue(double x, bool up) const {
    const double d = fStep;
    if (d == 0) return x;
    return up ? d * std::floor((x + 1.001 * d) / d) : d * std::ceil((x - 1.001 * d) / d);
}

double KvelUICheckDataValue::NextUp(double value) { return StepValue(value, true); }

double KvelUICheckDataValue::NextDown(double value) { return StepValue(value, false); }

// The range is not tested while typing, so a minimum of 10 does not block the 1 that begins 15.
// fValue follows every accepted edit and keeps its value on a refused one.
bool KvelUICheckDataValue::CheckTyping() {
    double value = 0;
    if (Evaluate(fText, value)) {
        fValue = value;
        return false;
    }
    fText = LastAcceptableText();
    return true;
}

bool KvelUICheckDataValue::CheckFinal() {
    bool changed = false;
    double value = 0;
    // The range applies to what Evaluate yields, which for a unit entry is the converted value and
    // not the number typed.
    if (Evaluate(fText, value) && value >= fMinimum && value <= fMaximum && value >= -2147483648.0 &&
        value <= 2147483647.0) {
        fValue = value;
    } else {
        fText = CommittedText();
        // Typing has already moved fValue to the refused number, so it is read again from the
        // committed text.
        if (Evaluate(fText, value)) fValue = value;
        changed = true;
    }
    uni16string formatted;
    Format(fValue, formatted);
    // Brings a valid text into the field's own format, so "2+3" is replaced by the formatted 5.
    // Only fText changes here; Commit and SetTextAndCheck write it to the pane.
    if (formatted != fText) {
        fText = formatted;
        changed = true;
    }
    return changed;
}

bool KvelUICheckDataValue::SetValue(double value) {
    // The negated test also refuses NaN. Values out of range are refused, not moved to the nearest
    // limit.
    if (!(value >= fMinimum && value <= fMaximum)) return false;
    fValue = value;
    uni16string text;
    Format(fValue, text);
    return SetText(text);
}

bool KvelUICheckDataValue::SetIntValue(int32_t value) { return SetValue(static_cast<double>(value)); }

void KvelUICheckDataValue::StepTo(double next) {
    if (fDigitMode == kInteger) {
        const double whole = std::trunc(next);
        // The range is tested before the cast because converting a double that does not fit
        // int32_t is undefined.
        if (whole >= -2147483648.0 && whole <= 2147483647.0) SetIntValue(static_cast<int32_t>(whole));
    } else {
        SetValue(next);
    }
}

// A step beyond the limits has no effect: with a maximum of 12 and a step of 5, a value of 10
// stays at 10.
void KvelUICheckDataValue::StepUp() { StepTo(NextUp(fValue)); }

void KvelUICheckDataValue::StepDown() { StepTo(NextDown(fValue)); }

// Stores the settings without formatting again; the text shown keeps its form until the value is
// next formatted.
void KvelUICheckDataValue::SetDigits(int32_t integerDigits, int32_t fractionDigits, int32_t digitMode) {
    fIntegerDigits = integerDigits;
    fFractionDigits = fractionDigits;
    fDigitMode = digitMode;
}

void KvelUICheckDataValue::GetDigits(int32_t& integerDigits, int32_t& fractionDigits, int32_t& digitMode) const {
    integerDigits = fIntegerDigits;
    fractionDigits = fFractionDigits;
    digitMode = fDigitMode;
}

// --- KvelUICheckDataUnitValue ---

KvelUICheckDataUnitValue::KvelUICheckDataUnitValue(KvelUICheckDataPane* pane,
                                                   const KvelUICheckDataDescription* description)
    : KvelUICheckDataValue(pane, description) {
    bool hasSystem = false;
    const int32_t system = ReadCheckAttribute(description, "unis", -1, &hasSystem);
    // A unit system decides unit, power and format together, so the separate unit attributes are
    // read only without one. An unlisted unit number keeps the initial unit.
    if (hasSystem) {
        SetUnitSystem(system);
    } else {
        const int32_t unit = ReadCheckAttribute(description, "unit", fUnit);
        if ((unit >= 0 && unit <= 6) || (unit >= 8 && unit <= 17) || unit == 19 || unit == 24) fUnit = unit;
        fUnitPower = ReadCheckAttribute(description, "unip", fUnitPower);
    }
    AddUnitSystemListener(this);
}

uint32_t KvelUICheckDataUnitValue::GetKind() const { return FourCharCode("uval"); }

// The scale is raised to the unit's power, as areas and volumes need: a scale of 10 with power 2
// gives 100.
double KvelUICheckDataUnitValue::ScaleToPower() const { return std::pow(fScale, static_cast<double>(fUnitPower)); }

bool KvelUICheckDataUnitValue::Evaluate(const uni16string& text, double& value) {
    uni16string unitText;
    double total = 0;
    if (!EvaluateText(text, total, &unitText)) return false;
    const double millimetres =
        ConvertTextUnitToMillimetres(total, unitText.data(), static_cast<int32_t>(unitText.size()), fUnit, fUnitPower);
    // fValue is held in millimetres, to the unit's power, with the scale divided out. Format
    // multiplies by the same factor before converting, and the two must stay inverse or a value
    // would drift with each commit.
    value = millimetres / ScaleToPower();
    return true;
}

bool KvelUICheckDataUnitValue::Format(double value, uni16string& text) {
    // The buffer is zeroed and has one place more than the name length, since appending it below
    // needs a terminator.
    char16_t name[kUnitNameLength + 1] = {0};
    const double shown = MillimetresToUnitWithName(value * ScaleToPower(), fUnit, fUnitPower, name);
    text = FormatNumber(shown);
    if (fShowUnit) text += name;
    return !text.empty();
}

// Steps on the grid of the displayed unit, not of the stored value: with centimetres, scale 1 and
// step 1, a stored 23 shows as 2.3 and steps up to 3, stored as 30.
double KvelUICheckDataUnitValue::StepInUnit(double value, bool up) const {
    const double shown = MillimetresToUnit(value * ScaleToPower(), fUnit, fUnitPower);
    return UnitToMillimetres(StepValue(shown, up), fUnit, fUnitPower) / ScaleToPower();
}

double KvelUICheckDataUnitValue::NextUp(double value) { return StepInUnit(value, true); }

double KvelUICheckDataUnitValue::NextDown(double value) { return StepInUnit(value, false); }

// A negative number detaches the entry from any system: the current unit and format stay, and
// later system changes are ignored.
void KvelUICheckDataUnitValue::SetUnitSystem(int32_t system) {
    fUnitSystem = system;
    RefreshFromUnitSystem();
}

void KvelUICheckDataUnitValue::SetUnit(int32_t unit, int32_t power) {
    fUnit = unit;
    fUnitPower = power;
    // The present text is evaluated again under the new unit and formatted, without a broadcast.
    // If a unit system is set, its next change replaces the unit given here.
    SetTextAndCheck(uni16string(fText));
}

void KvelUICheckDataUnitValue::RefreshFromUnitSystem() {
    if (fUnitSystem < 0) return;
    const uint32_t system = static_cast<uint32_t>(fUnitSystem);
    GetUnitSystemUnit(system, fUnit, fUnitPower);
    GetUnitSystemFormat(system, fSignMode, fIntegerDigits, fFractionDigits, fDigitMode);
    GetUnitSystemScale(system, fScale);
}

bool KvelUICheckDataUnitValue::ListenToMessage(KvelSys::Broadcaster*, uint32_t code,
                                               KvelSys::BroadcastParameter* payload) {
    if (code != FourCharCode("ussc")) return true;
    auto* system = dynamic_cast<KvelSys::BroadcastSingleParameter<unsigned int>*>(payload);
    // Messages about other systems, or with a payload of another type, are passed over; the answer
    // is true in each case.
    if (!system || fUnitSystem < 0 || system->GetValue() != static_cast<unsigned int>(fUnitSystem)) return true;
    RefreshFromUnitSystem();
    // The new unit and format are already taken over at this point, but an accepted empty field
    // stays empty and does not show the old value.
    if (fEmptyAllowed && fState == kAcceptedEmpty) return true;
    uni16string text;
    // The text is made from fValue and not from the old text, so the quantity stays the same while
    // its unit and format change.
    Format(fValue, text);
    fPane->SetPaneText(text);
    fPane->Redraw();
    return true;
}

// --- KvelUICheckDataDateTime ---

KvelUICheckDataDateTime::KvelUICheckDataDateTime(KvelUICheckDataPane* pane,
                                                 const KvelUICheckDataDescription* description)
    : KvelUICheckDataEntry(pane, description) {}

uint32_t KvelUICheckDataDateTime::GetKind() const { return FourCharCode("dati"); }

uni16string KvelUICheckDataDateTime::FormatDateTime() const {
    // Each part as the platform's formatting hands it over: 255 characters.
    constexpr size_t kPartLength = 255;
    uni16string text = KvelSys::Locale::FormatDate(fDateTime.GetDate(), KvelSys::Locale::kShort).substr(0, kPartLength);
    if (!text.empty()) text += u' ';
    text += KvelSys::Locale::FormatTime(fDateTime.GetTime(), KvelSys::Locale::kLong).substr(0, kPartLength);
    return text;
}

bool KvelUICheckDataDateTime::CheckFinal() {
    // The text is rebuilt from fDateTime after parsing, so the field ends up in the locale's form
    // whichever way the date was typed.
    ParseLocaleDate(fText, fDateTime);
    return SetText(FormatDateTime());
}

bool KvelUICheckDataDateTime::SetDateTimeText(const std::string& text) {
    fDateTime = KvelSys::DateTime::ParseISO8601(text);
    return SetText(FormatDateTime());
}

// --- KvelUICheckDataIP ---

KvelUICheckDataIP::KvelUICheckDataIP(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description)
    : KvelUICheckDataEntry(pane, description) {}

uint32_t KvelUICheckDataIP::GetKind() const { return FourCharCode("cdip"); }

bool KvelUICheckDataIP::CheckFinal() {
    // The added point closes the last part, so the loop needs no special case for it.
    const uni16string text = fText + u'.';
    std::vector<int32_t> numbers;
    bool someNotNumber = false;
    size_t start = 0;
    for (size_t dot = text.find(u'.'); dot != uni16string::npos; dot = text.find(u'.', start)) {
        const uni16string part = text.substr(start, dot - start);
        int32_t value = 0;
        if (Uni16ToInt(part.c_str(), value))
            numbers.push_back(value);
        else
            someNotNumber = true;
        start = dot + 1;
    }
    if (someNotNumber) {
        // Text without a single numeric part, such as a plain name, is left as typed; a mixture of
        // numbers and other parts goes back to the committed text.
        if (numbers.empty()) return false;
        fText = CommittedText();
        return true;
    }
    if (numbers.size() < 4) {
        fText = CommittedText();
        return true;
    }
    uni16string address;
    // Uses the first four numbers and drops further ones. Each is held to 0 to 255, so a part of
    // 300 becomes 255.
    for (size_t n = 0; n < 4; ++n) {
        if (n > 0) address += u'.';
        const std::string digits = std::to_string(std::max(0, std::min(255, numbers[n])));
        address.append(digits.begin(), digits.end());
    }
    if (address == fText) return false;
    fText = address;
    return true;
}

}  // namespace KvelUI
