// Quantities as users type them into unit fields: the input, one 16-bit
// unit per byte (and, read as UTF-8 where it decodes, once more), is read by
// both grammars. A refused text must leave the result as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MetricParser.h"
#include "Uni16Conversions.h"

namespace {

// Longer than any field holds; the nesting limit, not this, bounds depth.
constexpr size_t kMetricFuzzMaxBytes = 1 << 16;

void ReadBoth(const KvelSys::Core::uni16string& text) {
    const KvelSys::Unit implicit = KvelSys::Unit::Millimeter();
    for (bool arithmetic : {false, true}) {
        KvelSys::Metric result(-1234.5, KvelSys::Unit::Hour());
        const bool ok = arithmetic ? KvelSys::ParseMetricExpression(text, result, implicit)
                                   : KvelSys::ParseMetric(text, result, implicit);
        if (!ok && (result.GetValue() != -1234.5 || result.GetUnit() != KvelSys::Unit::Hour())) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMetricFuzzMaxBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadBoth(KvelSys::Core::uni16string(bytes.begin(), bytes.end()));
    KvelSys::Core::uni16string decoded;
    if (KvelSys::Core::Utf8ToUni16String(bytes, decoded)) ReadBoth(decoded);
    return 0;
}
