#pragma once
// The mark-detection settings that the crop-mark selection, the check of
// trim marks against the page boxes and the fix that sets the boxes from
// the marks share: the colours that count as marks, the tolerance and the
// two flags of which set (trim, bleed) the action acts on. All three store
// them alike (keys 1 to 7 and the extra colour) and name them alike; only
// the names of the two flags differ.
#include <cstdint>

#include "GOCropMarksSupport.h"

class GBuffer;
class GOColorSpec;
class GOContainerFile;
class GOPage;
class GOValueDict;
class GOVisitorBase;

struct GOVCropMarkSettings {
    static constexpr int32_t kClassVersion = 3;
    // The container key of the extra colour.
    static constexpr int32_t kKeyColor = 0x7ffffff0;

    GOCropMarksSupport support;
    bool trim = true;
    bool bleed = true;
    // The names of the two flags.
    const char* trimKey;
    const char* bleedKey;

    GOVCropMarkSettings(const char* trimName, const char* bleedName) : trimKey(trimName), bleedKey(bleedName) {}

    // Which of three texts describes the action: 0 trim (also with no
    // set), 1 trim and bleed, 2 bleed.
    int32_t DescriptionIndex() const { return !bleed ? 0 : trim ? 1 : 2; }
    // At least one colour and at least one of the two sets.
    bool IsValid() const { return support.AnyColorDetected() && (trim || bleed); }
    // The lowest stored version that holds the settings.
    int32_t NeededVersion() const;
    void Save(GOValueDict& stored, GOContainerFile* container) const;
    // Settings newer than the stored version take the values it implied.
    void Load(const GOValueDict& stored, GOContainerFile* container, int32_t version);
    void Publish(GOVisitorBase& visitor, bool replace) const;
    // Takes each named value of its type. The extra colour is read only
    // with its flag on; a value that is no colour clears it. With the flag
    // off the colour is cleared too, unless `keepColorWhenOff`: then it is kept
    // and a flag on without a colour value leaves no colour.
    void Apply(GOVisitorBase& visitor, bool keepColorWhenOff);
    // Which boxes of a page disagree with its marks, and the rectangles of
    // the marks for them.
    struct Mismatch {
        bool trim = false;
        bool bleed = false;
        GRectBase<double> trimBox;
        GRectBase<double> bleedBox;
    };

    // The mark sets of the page (see GOCropMarksSupport::SelectResult),
    // searched in its media box among all its paths; `paths` is scratch.
    int32_t Recognise(GOPage* page, GTable<GOVPathRecord>& paths, GOCropMarksSupport::Candidate& inner,
                      GOCropMarksSupport::Candidate& outer);
    // The boxes of the page that its marks contradict, by more than 0.02 on
    // a side. A single set on the bleed box is taken for the bleed marks.
    Mismatch Compare(GOPage* page, GTable<GOVPathRecord>& paths);

    // The extra colour of key 3 and the container key: the colour when its
    // detection is on and it has a colour space, else gray 0 with key 3
    // false. The mark selections store it alike.
    static void SaveExtraColor(GOValueDict& stored, GOContainerFile* container, const GBuffer& name,
                               const GOMarkColors& colors);
    // True, with the colour, when key 3 is on and a colour with a colour
    // space comes back.
    static bool LoadExtraColor(const GOValueDict& stored, GOContainerFile* container, GOColorSpec& out);

    // Detection of the extra colour off and no colour kept.
    void ClearColor();
    // A stored deviation keeps five decimals.
    static double RoundDeviation(double value);
};
