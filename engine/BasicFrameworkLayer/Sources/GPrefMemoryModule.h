#pragma once
// A preference module whose store is a second table in memory: Save copies
// the table there (when it was changed), Load copies it back, dropping
// unsaved changes. It writes no file and has no encoding.
#include "GPrefModule.h"

class GPrefMemoryModule : public GPrefModule {
public:
    GPrefMemoryModule();
    ~GPrefMemoryModule() override;

    void Load() override;
    void Save() override;

    const GPrefTable& Stored() const { return fStored; }

private:
    GPrefTable fStored;
};
