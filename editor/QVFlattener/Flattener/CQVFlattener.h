#pragma once
// The transparency flattener. Every key of FlattenerParameters exists in
// its list from construction on, with its default; the workers of a run
// share the list.
#include <cstdint>

#include "FlattenerInterface.h"

class CQVFlattener : public FlattenerInterface {
public:
    CQVFlattener();
    ~CQVFlattener() override;

    // One run in a process at a time: a run started while another works
    // throws PaintRunBusy. Each selected page is checked; pages that need
    // nothing are left alone. Pages are not converted in this build: each
    // page that needs flattening is reported with error 210 and counted as
    // failed.
    KvelSys::Core::ErrorLogger* Flatten(GODocument* document, GPageSet* pages) override;

    void SetProgress(KvelSys::StatusReporting* progress);
    void SetOutputVersion(OutputPDFVersion version);
    void SetFlattenNonSeparable(bool on);
    void SetSplitDeviceN(bool on);
    void SetFlattenOverprint(bool on);
    void SetConvertPSBlends(bool on);
    // "flre" and, as a float, "ires".
    void SetResolution(double dpi);
    void SetResample(bool on);

    uint32_t GetFlattenedCount() const;
    int32_t GetRemovedLayerCount() const;
    int32_t GetConvertedBlends() const;

    // The page being flattened, -1 outside a run.
    int32_t GetPageIndex() const { return fPageIndex; }

    // The flattener's mix objects and blend groups (FlattenerMixObjects.h).
    class FlattenerPaintMixObject;
    class FlattenerBlendGroup;

private:
    GODocument* fDocument = nullptr;
    int32_t fPageIndex = -1;
};
