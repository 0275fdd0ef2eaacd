#pragma once
// The data checks that descriptions name by kind ("chck"): the framework's
// own kinds ("basi", "valu", "uval", "dati", "cdip") are there from the
// start; modules add theirs. UI thread only.
#include <cstdint>

#include "KvelUICheckData.h"
#include "KvelUIDescription.h"

namespace KvelUI {

using KvelUIDataCheckFactory = KvelUICheckDataEntry* (*)(KvelUICheckDataPane* pane,
                                                          const KvelUICheckDataDescription* description);

// A kind already registered keeps its first factory.
void RegisterDataCheckClass(uint32_t kind, KvelUIDataCheckFactory factory);
// A new checker the caller owns; null for a kind nobody registered.
KvelUICheckDataEntry* CreateDataCheck(uint32_t kind, KvelUICheckDataPane* pane,
                                      const KvelUICheckDataDescription* description);

// A pane's entries of a description, for its checker.
class KvelUIPaneCheckDataDescription : public KvelUICheckDataDescription {
public:
    KvelUIPaneCheckDataDescription(KvelUIDescription description, uint32_t id) : fDescription(description), fID(id) {}
    bool FindValue(uint32_t tag, int32_t& value) const override;

private:
    KvelUIDescription fDescription;
    uint32_t fID;
};

}  // namespace KvelUI
