#pragma once
// The values that the output-intent check and its selection share: the
// standard code, the reference characterization (a registry row, a custom
// one or none) and the reference ICC profile, which travels as a colour of
// its ICC-based space and as the facts of that profile. Both classes store
// them under the same keys and judge a document by the same rules.
#include <cstdint>

#include "GConcreteValueImp.h"
#include "GOColorSpec.h"
#include "GOColorSpecValue.h"
#include "GString.h"
#include "ICCProfileInfo.h"

class GODocument;
class GOColorSpaceResource;
class GOContainerFile;
class GOValueDict;
class GOVisitorBase;

class GOVPDFXOutputIntentSettings {
public:
    // The container key of the reference colour.
    static constexpr int32_t kKeyColor = 0x7ffffff0;
    static constexpr int32_t kClassVersion = 7;

    // The index is the registry row of (identifier, registry name), or a
    // custom characterization (rows + 1); the profile facts come from the
    // reference space when it is [/ICCBased stream].
    GOVPDFXOutputIntentSettings(int32_t code, bool checkRegistration, bool checkProfile, const GString& identifier,
                                const GString& registryName, const GString& colorSpace,
                                GOColorSpaceResource* reference);

    // Publishes (or with `replace` refreshes) the named values.
    void Publish(GOVisitorBase& visitor, bool replace) const;
    // Takes back each named value that has its parameter's type.
    void Apply(GOVisitorBase& visitor);
    // Keys 4 to 22 and the colour; answers the stored version to write
    // (`selection` chooses the selection's versions).
    int32_t Save(GOValueDict& stored, GOContainerFile* container, bool selection) const;
    void Load(const GOValueDict& stored, GOContainerFile* container, int32_t version);

    // The outcome for the document: 0 passes, 1 to 18 the first rule broken.
    int32_t Evaluate(GODocument& document) const;
    // Whether the settings fit the standard; else the message with %2 filled.
    bool Validate(GString& message) const;

    // The registry text of a column for the index (-1 none, a row, custom).
    GString Pick(const GString& custom, int32_t columnBase) const;

    int32_t code;
    bool checkRegistration;
    int32_t index = 0;
    GString shownName;
    bool checkProfile;
    bool storeProfile = false;
    GOColorSpec color;
    GOPDFXSupport::ICCProfileInfo profile;
    GString identifier;
    GString registryName;
    GString info;
    GString colorSpace;

private:
    void ComputeIndex(bool emptyIsNone);
    void ReadProfileFromColor();
};
