#include "GOVSelectContentCompression.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAVGetFilterFormatCompr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GTable.h"


bool GOVSelectContentCompression::IsCompressed(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (filter.GetType() == kGAName) return !GAVGetFilterFormatCompr::IsASCIIFilter(filter);
    if (filter.GetType() != kGAArray) return false;
    const GAArray filters(filter);
    for (int32_t i = 0; i < filters.GetCount(); ++i) {
        GAObject each;
        filters.Get(each, i);
        if (!GAVGetFilterFormatCompr::IsASCIIFilter(each)) return true;
    }
    return false;
}

bool GOVSelectContentCompression::SelectBeginPageContent(GOPageContent* object) {
    GOPage* page = object ? dynamic_cast<GOPage*>(object->GetOwner()) : nullptr;
    if (!page) return false;
    GTable<GAStream> streams;
    page->CollectContentStreams(streams);
    for (int32_t i = 0; i < streams.Count(); ++i)
        if (!IsCompressed(streams[i])) return true;
    return false;
}

bool GOVSelectContentCompression::SelectBeginFormContent(GOFormContent* object) {
    GOForm* form = object ? dynamic_cast<GOForm*>(object->GetOwner()) : nullptr;
    GOFormResource* resource = form ? form->GetFormResource() : nullptr;
    if (!resource || resource->GetObject().GetType() != kGAStream) return false;
    return !IsCompressed(GAStream(resource->GetObject()));
}
