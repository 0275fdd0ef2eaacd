#pragma once
// Checks the printing orders of DeviceN spaces (attributes, "MixingHints",
// "PrintingOrder"): a space whose order leaves out one of its colorants is
// reported for every object painted with it; orders that contradict each
// other anywhere in the document (one puts a colorant before another that a
// second puts, directly or through others, before it) are reported once at
// the end of the document. Every hit marks the shared compliance flag
// failed.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVDeviceNSpaceCheck.h"

class GOColorSpaceResource;
class GrRecordConfiguration;

class GOVCheckPrintingOrder : public GOVDeviceNSpaceCheck {
public:
    static constexpr int32_t kIdentity = 4383;

    GOVCheckPrintingOrder();
    // The copy starts with no orders seen.
    GOVCheckPrintingOrder(const GOVCheckPrintingOrder& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    void PrepareRun() override;
    void SetUpMessages() override;
    void CheckColorSpace(GOColorSpaceResource* space) override;
    void LogDocumentEnd() override;

    // Takes the printing order of the space into the graph; whether it
    // lists every colorant of the space (true for a space without one).
    bool Examine(GOColorSpaceResource* space);
    bool IsOrderConsistent() const { return fOrderConsistent; }
    GrRecordConfiguration* GetInconsistentConfiguration() const { return fInconsistent; }
    GrRecordConfiguration* GetMissingConfiguration() const { return fMissing; }

private:
    struct Node {
        GBuffer name;
        std::vector<int32_t> successors;
    };
    // Whether `target` is reached from `from` through one or more links.
    bool Reaches(int32_t from, int32_t target) const;

    GDict<GBuffer, int32_t> fGraph;
    std::vector<Node> fNodes;
    bool fOrderConsistent = true;
    GrRecordConfiguration* fInconsistent = nullptr;
    GrRecordConfiguration* fMissing = nullptr;
};
