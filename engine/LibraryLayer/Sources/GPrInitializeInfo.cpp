/*
 * Makes the two parts of the start-up information on demand: each getter fills its owning pointer
 * while that is empty, so later calls return the same object.
 */
#include "GPrInitializeInfo.h"

#include "GPrProductInfo.h"
#include "GPrResourceLocation.h"

GPrInitializeInfo::GPrInitializeInfo() = default;

GPrInitializeInfo::~GPrInitializeInfo() = default;

GPrResourceLocation* GPrInitializeInfo::GetResourceLocation() {
    if (!fResourceLocation.Get()) fResourceLocation = GAutoPtr<GPrResourceLocation>(new GPrResourceLocation());
    return fResourceLocation.Get();
}

GPrProductInfo* GPrInitializeInfo::GetProductInfo() {
    if (!fProductInfo.Get()) fProductInfo = GAutoPtr<GPrProductInfo>(new GPrProductInfo());
    return fProductInfo.Get();
}
