#include "GcwStreamFilters.h"

#include "GADict.h"
#include "GADocFactory.h"
#include "GName.h"
#include "GcwHistoryKeys.h"

GTable<GAFilter> GcwEncodingFilters(const GADoc& doc, const GAObject& filter) {
    GTable<GAFilter> encoding;
    if (!filter.IsValid() || filter.GetType() == kGANull) return encoding;
    const GName key(GcwHistoryKeys::kFilter);
    const GADict scratch(doc, kGADirect);
    scratch.Put(key, filter);
    GTable<GAFilter> decoding;
    GetDocFactory()->GetFilters(scratch, decoding);
    scratch.Remove(key);
    for (int32_t i = decoding.Count() - 1; i >= 0; --i) encoding.Append(decoding[i]);
    return encoding;
}
