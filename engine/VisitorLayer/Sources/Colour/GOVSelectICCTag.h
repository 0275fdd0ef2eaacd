#pragma once
// Selects paths, text, images and shadings by one of three ICC tagging
// rules: 0 the colour must be ICC-based (Indexed spaces count by their
// base), 1 a colour of the reference profile's colour model must be
// ICC-based with that very profile (colours of other models are out of
// reach), 2 the colour must not be ICC-based. With InvertSelection the
// objects that break the rule are taken, else those that meet it. Text and
// paths are judged on the fill (FillStrokeType 0), the stroke (1) or
// either (2). The reference profile is held as an ICC-based colour space
// and stored in the action list's container as a filled square.
//
// Whether a profile stream holds the reference profile is read once per
// stream and kept for the run, so content that names one profile many
// times reads it once.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "GConcreteValueImp.h"
#include "GICCProfileReader.h"
#include "GOColorSpaceResource.h"
#include "GOVDefaultSelect.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GValueImp.h"

class GADoc;
class GOContainerFile;
class GPathName;

// The reference profile travels as an action parameter.
template <>
struct GValueTypeOf<GSharedObject<GOColorSpaceResource>> {
    static constexpr uint32_t kType = GValueImp::kTypeSharedICCSpace;
};

// The settings the ICC tagging selection and check share, with the test of
// one colour space.
class GOVICCTagRule {
public:
    GOVICCTagRule() = default;
    // Shares the reference space; the cache of answers is the copy's own.
    GOVICCTagRule(const GOVICCTagRule& other);
    GOVICCTagRule& operator=(const GOVICCTagRule& other);
    ~GOVICCTagRule();

    // Rule 1 reads the profile at the path (of any colour model) as the
    // reference; rules 0 and 2 need none; any other rule is rule 0.
    void SetRuleFromFile(int32_t rule, const GPathName& path);
    // No reference space: no description, and colour model 0 becomes 2.
    void RestoreInvariant();
    // Whether the colour space breaks the rule.
    bool Breaks(GOColorSpaceResource* space);
    // Forgets the answers kept for profile streams.
    void ForgetAnswers();
    // How many profile streams have an answer kept.
    int32_t GetKeptAnswerCount() const { return static_cast<int32_t>(fAnswers.size()); }
    // 410624 into the message when rule 1 has no ICC-based reference.
    bool IsReady(GString& message) const;

    // Stored colour models: 3 as 2, 4 as 3, 8 as 6, others as 1; back
    // 1 as 2, 2 as 3, 3 as 4, 6 as 8, others as 0.
    static int32_t StoredColorModel(int32_t model);
    static int32_t ColorModelOfStored(int32_t stored);
    // The description of an ICC-based space's profile; empty without one.
    static GString DescriptionOf(GOColorSpaceResource* space);

    int32_t fCheckType = 0;
    int32_t fFillStrokeType = 2;
    int32_t fColorSpaceType = 2;
    GSharedObject<GOColorSpaceResource> fICCSpace;
    GString fICCProfileDescription;

private:
    bool BreaksAt(GOColorSpaceResource* space, int32_t depth);
    bool IsReferenceProfile(GOColorSpaceResource* space);

    using StreamKey = std::tuple<const void*, uint32_t, uint16_t>;
    std::map<StreamKey, bool> fAnswers;
    std::unique_ptr<GICCProfileReader> fReference;
    bool fReferenceRead = false;
};

class GOVSelectICCTag : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4521;

    GOVSelectICCTag(int32_t rule, const GPathName& profilePath);
    GOVSelectICCTag(int32_t rule, int32_t fillStrokeType, int32_t colorModel,
                    const GSharedObject<GOColorSpaceResource>& space, const GString& description, bool invert);
    GOVSelectICCTag(const GOVSelectICCTag& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    int32_t GetVersion() const override { return 2; }
    void PrepareRun() override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectDocument(GODocument* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImage(GOImage* object) override;
    bool SelectShading(GOShading* object) override;

    const GOVICCTagRule& GetRule() const { return fRule; }
    bool GetInvertSelection() const { return fInvertSelection; }

    // The stored form the selection and the check share; `check` chooses
    // the check's versions and its reading of version-1 records.
    static void SaveRule(GOVisitorBase& visitor, GOVICCTagRule& rule, GOValueDict& stored, GOContainerFile* container,
                         bool check);
    static void LoadRule(GOVisitorBase& visitor, GOVICCTagRule& rule, const GOValueDict& stored,
                         GOContainerFile* container, bool check);
    static void PublishRule(GOVisitorBase& visitor, const GOVICCTagRule& rule, bool replace);
    static void ApplyRule(GOVisitorBase& visitor, GOVICCTagRule& rule);

private:
    template <class Painted>
    bool SelectPainted(Painted* object);
    bool Answer(bool violation) const { return fInvertSelection ? violation : !violation; }

    GOVICCTagRule fRule;
    bool fInvertSelection = false;
};
