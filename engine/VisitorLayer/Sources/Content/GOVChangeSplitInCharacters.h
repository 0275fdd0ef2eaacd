#pragma once
// The fix that replaces every selected text by one text per character, each
// placed where its character was, with the text's graphics state,
// selection and user marks; a text clip becomes a text clipping group of
// one clip per character. A text whose composite font lost its CMap is
// left as it is and reported as a failure.
#include <cstdint>

#include "GOVChange.h"

class GOFontResource;
class GOText;
class GrRecordConfiguration;

class GOVChangeSplitInCharacters : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 1100;

    GOVChangeSplitInCharacters();
    // No text of the original's run is kept.
    GOVChangeSplitInCharacters(const GOVChangeSplitInCharacters& other);
    ~GOVChangeSplitInCharacters() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeSplitInCharacters(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void PrepareRun() override;
    void FinishRun() override;

    int32_t ChangeText(GOText* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

    // The configurations of this run's records (none before one is
    // prepared).
    GrRecordConfiguration* GetSplitConfiguration() const { return fSplitConfiguration; }
    GrRecordConfiguration* GetFailedConfiguration() const { return fFailedConfiguration; }

private:
    // Whether the font is composite with the empty stand-in CMap; records
    // the failure when it is.
    bool CMapMissing(GOFontResource* font);
    void ForgetKept();

    // The last text taken out of its content: the walk still stands on it
    // while its visit returns, so it lives until the next split.
    GOText* fKept = nullptr;
    bool fKeptOwned = true;
    GrRecordConfiguration* fSplitConfiguration = nullptr;
    GrRecordConfiguration* fFailedConfiguration = nullptr;
};
