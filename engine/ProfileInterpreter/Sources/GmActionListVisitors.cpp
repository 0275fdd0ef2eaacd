#include "GmActionListVisitors.h"

#include <memory>

#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GmActionList.h"

int32_t BuildActionListVisitors(GmActionList& list, GTable<GOVisitorBase*>& out) {
    const int32_t first = out.Count();
    int32_t codes = kGmActionBuilt;
    try {
        const int32_t count = list.GetActionCount();
        for (int32_t i = 0; i < count; ++i) {
            GOValueDict stored;
            list.GetAction(i, stored);
            int32_t identity = -1;
            if (!stored.GetLong(GOVisitorBase::kKeyIdentity, identity)) identity = -1;
            std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(identity));
            if (!visitor) {
                codes |= kGmActionUnknownIdentity;
                continue;
            }
            if (visitor->GetStoredVersion(stored) == -1) {
                codes |= kGmActionUnreadableVersion;
                continue;
            }
            visitor->LoadIdentity(stored, list.GetContainer());
            out.Append(visitor.get());
            visitor.release();
        }
    } catch (...) {
        for (int32_t i = out.Count() - 1; i >= first; --i) {
            delete out[i];
            out.RemoveAt(i);
        }
        throw;
    }
    return codes;
}
