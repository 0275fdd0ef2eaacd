#include "GfmtMounting.h"

bool GfmtMounting::IsMounted(const GPathName& path) const {
    for (int32_t i = 0; i < fMounted.Count(); ++i)
        if (fMounted[i] == path) return true;
    return false;
}

void GfmtMounting::Mount(const GPathName& path) {
    if (!IsMounted(path)) fMounted.Append(path);
}
