#pragma once
// Reports every use of a Separation colour space whose definition (PDF
// object: alternate space and tint transform, references followed) is not
// equivalent to the first Separation of the same colorant name met in the
// run. A DeviceN space takes part through the Separation spaces its
// Colorants entry gives. Names are compared as written, byte for byte; the
// first definition of a name stays the one later uses are compared with.
// Every hit marks the shared compliance flag failed.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GDict.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GSharedObject.h"

class GOColorSpaceResource;

class GOVCheckSpotEquivalence : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4377;

    GOVCheckSpotEquivalence();
    // The copy starts with no names remembered.
    GOVCheckSpotEquivalence(const GOVCheckSpotEquivalence& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // Whether a use of the space breaks the rule; the first definition of
    // each name is remembered on the way.
    bool IsInconsistent(GOColorSpaceResource* space);
    int32_t GetRememberedCount() const { return fFirst.Count(); }
    std::string DescribeArguments() const { return "()"; }

private:
    bool IsInconsistentSeparation(GOColorSpaceResource* separation);
    void CheckSpace(GOColorSpaceResource* space);

    GDict<GBuffer, GSharedObject<GOColorSpaceResource>> fFirst;
};
