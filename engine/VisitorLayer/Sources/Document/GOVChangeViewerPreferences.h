#pragma once
// Fix that points the viewer preferences' view and print areas and clips at
// the media box or the bleed box, for files whose pages have a bleed box
// (identity 4318). One wish per entry, in the order ViewArea, ViewClip,
// PrintArea, PrintClip: -1 leave it, 0 the media box, anything else the
// bleed box. A stored fix that lacks any of its four keys would turn every
// entry it lacks to the media box in every document: it is refused (IsReady)
// and changes nothing.
#include <cstdint>
#include <map>

#include "GOVChange.h"
#include "GTable.h"

class GOVChangeViewerPreferences : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4318;

    // The wish at the index gets the value, the others -1.
    explicit GOVChangeViewerPreferences(int32_t index = 0, int32_t value = 0);
    // The wishes of the map's indexes; -1 for the others.
    explicit GOVChangeViewerPreferences(const std::map<int32_t, int32_t>& wishes);
    GOVChangeViewerPreferences(const GOVChangeViewerPreferences& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // Takes the parameter only when it is a table of exactly four wishes.
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetWish(int32_t index) const { return fWishes[index]; }

private:
    GTable<int32_t> Wishes() const;

    int32_t fWishes[4];
    bool fIncomplete = false;
};
