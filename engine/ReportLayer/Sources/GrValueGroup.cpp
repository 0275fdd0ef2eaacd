/*
 * Gives the concrete groups their common helpers: tables are split into elements that go to the
 * derived class's Add, and values become text through GrValueSupport.
 */
#include "GrValueGroup.h"

#include "GrValue.h"
#include "GrValueSupport.h"
#include "GrValueTable.h"

const char* const GrValueGroup::kMissingValue = "<MISSING VALUE!!>";

GrValueGroup::~GrValueGroup() = default;

bool GrValueGroup::AddTableElements(const GrValue& value, int32_t page) {
    if (value.GetKind() != GrValue::kTable) return false;
    const GrValueTable& table = static_cast<const GrValueTable&>(value);
    for (int32_t i = 0; i < table.GetCount(); ++i) Add(*table.GetAt(i), page);
    return true;
}

GString GrValueGroup::ValueText(const GrValue& value) {
    GString text;
    GrValueSupport::ValueToText(value, text, -1);
    return text;
}

GAutoPtr<GrValue> GrValueGroup::Borrow(const GrValue& value) {
    GAutoPtr<GrValue> borrowed(const_cast<GrValue*>(&value));
    // Gives up ownership while the handle keeps pointing at `value`, which must therefore outlive
    // it.
    borrowed.Release();
    return borrowed;
}
