#pragma once
// Reports DeviceN colours whose process colour space does not fit the
// document's output intent (a process space of another model, or an
// ICC-based one), whose process space is given as neither name nor array,
// and NChannel colours without a process dictionary that have colorants
// the "Colorants" dictionary does not define; each under a message of its
// own. Nothing is reported in a document without an output intent. Every
// hit marks the shared compliance flag failed.
#include <cstdint>
#include <string>

#include "GOVDeviceNSpaceCheck.h"

class GOColorSpaceResource;
class GrRecordConfiguration;

class GOVCheckDeviceNProcessCS : public GOVDeviceNSpaceCheck {
public:
    static constexpr int32_t kIdentity = 4371;

    GOVCheckDeviceNProcessCS();
    GOVCheckDeviceNProcessCS(const GOVCheckDeviceNProcessCS& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    void PrepareRun() override;
    void SetUpMessages() override;
    void CheckColorSpace(GOColorSpaceResource* space) override;
    // Takes the output-intent kind of the document.
    void LogDocument(GODocument* object) override;

    int32_t GetOutputIntentKind() const { return fKind; }
    void SetOutputIntentKind(int32_t kind) { fKind = kind; }
    // The configurations of a process space of another model, of an
    // invalid one and of a missing process dictionary (null before a run).
    GrRecordConfiguration* GetMismatchConfiguration() const { return fMismatch; }
    GrRecordConfiguration* GetInvalidConfiguration() const { return fInvalid; }
    GrRecordConfiguration* GetMissingConfiguration() const { return fNoProcess; }

private:

    int32_t fKind;
    GrRecordConfiguration* fMismatch = nullptr;
    GrRecordConfiguration* fInvalid = nullptr;
    GrRecordConfiguration* fNoProcess = nullptr;
};
