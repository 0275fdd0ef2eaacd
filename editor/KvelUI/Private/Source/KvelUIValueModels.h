#pragma once
// Single values of panes: typed value models (double, integer, string,
// boolean, a double in a unit), the models that store their own value, and
// the formatters and parsers that turn a model's value into text and typed
// text back into it. Parsers never report an error: text they do not take
// leaves the model as it was, without a broadcast.
//
// A formatter or parser given a model of another type than its own, or no
// model, shows an empty text and stores nothing.
#include <cstdint>
#include <string>

#include "KvelUIModel.h"
#include "Unit.h"

namespace KvelUI {

class KvelUIDoubleModel : public KvelUIModel {
public:
    virtual double GetValue() = 0;
    // A read-only model keeps this.
    virtual void SetValue(double) {}
};

class KvelUIIntModel : public KvelUIModel {
public:
    virtual int32_t GetValue() = 0;
    virtual void SetValue(int32_t) {}
};

class KvelUIStringModel : public KvelUIModel {
public:
    virtual KvelSys::Core::uni16string GetValue() = 0;
    // False when nothing was stored.
    virtual bool SetValue(const KvelSys::Core::uni16string&) { return false; }
};

class KvelUIBoolModel : public KvelUIModel {
public:
    virtual bool GetValue() = 0;
    virtual void SetValue(bool) {}
};

// A double expressed in the model's unit, which never changes.
class KvelUIUnitModel : public KvelUIModel {
public:
    explicit KvelUIUnitModel(const KvelSys::Unit& unit) : fUnit(unit) {}
    virtual double GetValue() = 0;
    virtual void SetValue(double) {}
    KvelSys::Unit GetUnit() const { return fUnit; }

private:
    KvelSys::Unit fUnit;
};

// Stored-value models: a new value is stored and announced ('modc'); an
// equal one changes nothing and broadcasts nothing.
class KvelUIPersistentDoubleModel : public KvelUIDoubleModel {
public:
    explicit KvelUIPersistentDoubleModel(double value) : fValue(value) {}
    double GetValue() override { return fValue; }
    void SetValue(double value) override;

private:
    double fValue;
};

class KvelUIPersistentIntModel : public KvelUIIntModel {
public:
    explicit KvelUIPersistentIntModel(int32_t value) : fValue(value) {}
    int32_t GetValue() override { return fValue; }
    void SetValue(int32_t value) override;

private:
    int32_t fValue;
};

class KvelUIPersistentStringModel : public KvelUIStringModel {
public:
    KvelUIPersistentStringModel() = default;
    explicit KvelUIPersistentStringModel(const KvelSys::Core::uni16string& value) : fValue(value) {}
    KvelSys::Core::uni16string GetValue() override { return fValue; }
    // False for the stored text; else the result of the 'modc' broadcast.
    bool SetValue(const KvelSys::Core::uni16string& value) override;

private:
    KvelSys::Core::uni16string fValue;
};

class KvelUIPersistentUnitModel : public KvelUIUnitModel {
public:
    KvelUIPersistentUnitModel(const KvelSys::Unit& unit, double value) : KvelUIUnitModel(unit), fValue(value) {}
    double GetValue() override { return fValue; }
    void SetValue(double value) override;

private:
    double fValue;
};

// Fixed point with `precision` digits; flag bit 0 puts '+' before values
// that are not negative.
class KvelUIDoubleModelFormatter : public KvelUIModelFormatter {
public:
    KvelUIDoubleModelFormatter(int32_t precision, int32_t flags) : fFlags(flags), fPrecision(precision) {}
    KvelSys::Core::uni16string Format(KvelUIModel* model) override;

private:
    int32_t fFlags;
    int32_t fPrecision;
};

class KvelUIIntModelFormatter : public KvelUIModelFormatter {
public:
    KvelSys::Core::uni16string Format(KvelUIModel* model) override;
};

class KvelUIStringModelFormatter : public KvelUIModelFormatter {
public:
    KvelSys::Core::uni16string Format(KvelUIModel* model) override;
};

// The model's quantity in the display unit: the unit and precision the
// quantity manager holds for the category at each call, or the formatter's
// own. Flags: 1 plus sign, 2 unit abbreviation; data sizes choose their
// unit themselves.
class KvelUIUnitModelFormatter : public KvelUIModelFormatter {
public:
    KvelUIUnitModelFormatter(const std::string& category, int32_t flags);
    KvelUIUnitModelFormatter(const KvelSys::Unit& displayUnit, int32_t precision, int32_t flags);
    KvelSys::Core::uni16string Format(KvelUIModel* model) override;

private:
    std::string fCategory;
    KvelSys::Unit fDisplayUnit;
    int32_t fPrecision;
    int32_t fFlags;
};

// Exactly one number, as stream extraction reads it.
class KvelUIDoubleModelParser : public KvelUIModelParser {
public:
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

// An arithmetic expression over doubles.
class KvelUIDoubleModelArithmeticParser : public KvelUIModelParser {
public:
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

// An arithmetic expression over 32-bit integers.
class KvelUIIntModelArithmeticParser : public KvelUIModelParser {
public:
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

class KvelUIStringModelParser : public KvelUIModelParser {
public:
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

// A quantity; a number without a unit is in the implicit unit (the
// category's at each call, or the parser's own). A quantity of another
// dimension than the model's is ignored.
class KvelUIUnitModelParser : public KvelUIModelParser {
public:
    explicit KvelUIUnitModelParser(const std::string& category);
    explicit KvelUIUnitModelParser(const KvelSys::Unit& implicitUnit);
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;

protected:
    void ParseWith(KvelUIModel* model, const KvelSys::Core::uni16string& text, bool arithmetic);

private:
    std::string fCategory;
    KvelSys::Unit fImplicitUnit;
};

// The same with sums, products, signs and parentheses of quantities.
class KvelUIUnitModelArithmeticParser : public KvelUIUnitModelParser {
public:
    using KvelUIUnitModelParser::KvelUIUnitModelParser;
    void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

}  // namespace KvelUI
