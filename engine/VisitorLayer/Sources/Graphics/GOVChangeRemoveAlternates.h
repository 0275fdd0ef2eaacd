#pragma once
// Removes the alternates of the selected image XObjects. Of an image and
// its alternates one is kept and becomes the image itself, without an
// Alternates entry: 0 the alternate that is the default for printing (the
// image itself when none is), 1 the one of fewest pixels, 2 the one of most
// pixels (the image itself on a tie). An image placed several times keeps
// one result, shared by every placement, across pages too.
#include <cstdint>

#include "GOVChange.h"
#include "GOVImageFacts.h"

class GOImageInterface;

class GOVChangeRemoveAlternates : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3134;

    explicit GOVChangeRemoveAlternates(int32_t keep = 0);
    GOVChangeRemoveAlternates(const GOVChangeRemoveAlternates& other);
    // One prototype, under its identity.
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // Each changed placement is one hit: the change family reports an image
    // through this operation, which by default records nothing.
    void LogImageInterface(GOImageInterface*) override { LogHit(); }
    int32_t ChangeImage(GOImage* object) override;

    int32_t GetKeep() const { return fKeep; }

private:
    int32_t fKeep;
    GOVSharedImageResults fResults;
};
