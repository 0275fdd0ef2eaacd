#pragma once
// The base of every action (check, fix, selection, addition, removal, inform
// and control step) and of the visitor programs built from them. Besides the
// default visits it carries the identity part, the logging part, the certify
// part, the grouping class that says where the action may stand in a visitor
// program, and the named parameters through which editors and the profile
// interpreter read and set the action's settings.
//
// A parameter is a GValue handle; a clone shares its prototype's values until
// either replaces one. Values are never changed in place: setting a value
// gives the entry a new holder, so the prototype in the registry keeps its
// settings whatever its clones are given.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVDefault.h"
#include "GOVisitorCertify.h"
#include "GOVisitorDefaultLogging.h"
#include "GOVisitorIdentity.h"
#include "GString.h"
#include "GTable.h"
#include "GValue.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOContainerFile;
class GOPath;
class GOValueDict;
class GString;
template <class T>
class GSharedObject;

class GOVisitorBase : public GOVDefault,
                      public GOVisitorIdentity,
                      public GOVisitorDefaultLogging,
                      public GOVisitorCertify {
public:
    // Where an action may stand in a visitor program.
    enum GroupingClass : int32_t {
        kGroupAnywhere = 0,
        kGroupFirstOnly = 1,
        kGroupLastOnly = 2,
        kGroupNever = 3,
    };

    // Family codes (GetFamily).
    enum Family : int32_t {
        kFamilyChange = 1,
        kFamilyCheck = 2,
        kFamilyInform = 3,
        kFamilySelect = 4,
        kFamilyRemove = 5,
        kFamilyAdd = 6,
        kFamilyControl = 7,
        kFamilyCosmeticGroup = 8,
    };

    // Keys of the identity in a stored action.
    static constexpr int32_t kKeyIdentity = 100000;
    static constexpr int32_t kKeyFamily = 100001;
    static constexpr int32_t kKeyLoggingOn = 100003;
    static constexpr int32_t kKeyLevel = 100004;
    static constexpr int32_t kKeyVersions = 100005;
    static constexpr int32_t kKeyFailureLevel = 100006;
    static constexpr int32_t kKeySignOff = 100007;

    GOVisitorBase();
    // Copies the settings and shares the parameter values (see above).
    GOVisitorBase(const GOVisitorBase& other);
    GOVisitorBase& operator=(const GOVisitorBase&) = delete;
    ~GOVisitorBase() override;

    // A new visitor made by the class's copy constructor, owned by the caller.
    virtual GOVisitorBase* Clone() const = 0;
    // False, with a message, when the settings cannot run (the message may
    // hold "%1" for the caller's line number).
    virtual bool IsReady(GString& message);
    // The document permission flags the action needs; the actor drops it
    // when the document does not grant them all.
    virtual uint32_t GetRequiredPermissions() const;
    virtual int32_t GetFamily() const = 0;
    // Appends what runs in place of this action: by default a clone of it.
    virtual void AppendExpansion(GTable<GOVisitorBase*>& out) const;
    // Appends a step made for an expansion: it belongs to `out` once
    // appended, and is deleted when it cannot be.
    static void AppendStep(GTable<GOVisitorBase*>& out, GOVisitorBase* step);
    // The kinds of change the action makes, as bits: a run restricted to a
    // set of kinds keeps only the actions whose kinds lie inside it. None by
    // default; fixes declare 4.
    virtual int32_t GetChangeKinds() const { return 0; }
    virtual void PrepareRun();
    virtual void FinishRun();
    // The stored version table: 1 when there is none; false when it holds
    // neither a table nor a single integer.
    virtual bool GetStoredVersions(const GOValueDict& stored, GTable<int32_t>& out) const;
    // The class's own settings under its own keys.
    virtual void SaveParameters(GOValueDict& stored) = 0;
    virtual void LoadParameters(const GOValueDict& stored) = 0;
    // Stores the value under the name, replacing one already there.
    virtual void SetParameter(const GBuffer& name, const GValue& value);
    // The stored handle, or null; valid until the next parameter is added.
    virtual GValue* FindParameter(const GBuffer& name);
    // Replaces the value of a present name; does nothing otherwise.
    virtual void ReplaceParameter(const GBuffer& name, const GValue& value);
    // A class stores each of its settings with SetParameter (its constructor
    // calls this at its end).
    virtual void PublishParameters();
    // A class refreshes the present entries from its settings.
    virtual void UpdateParameters();
    // A class copies each present value of the expected type into its setting.
    virtual void ApplyParameters();

    // Colours of an action's settings, each kept in the container's
    // repository as a filled 100 by 100 square under the name stored at
    // `key` (a new unique name made from `defaultName` when the key is
    // absent). Every call moves `key` on by one; without a container they
    // do nothing. A colour or space that is missing removes the key; loading
    // an absent key reports it not present and leaves the output.
    static void SaveColor(GOValueDict& stored, GOContainerFile* container, int32_t& key, const GBuffer& defaultName,
                          const GOColorSpec& color);
    static void LoadColor(const GOValueDict& stored, GOContainerFile* container, int32_t& key, GOColorSpec& out,
                          bool& present);
    // A fill slot at `key` and a stroke slot at the next key, each saved
    // only when its flag is set; the key moves on by two.
    static void SaveFillStrokeColors(GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                     const GBuffer& defaultName, const GOColorSpec& fill, bool hasFill,
                                     const GOColorSpec& stroke, bool hasStroke);
    static void LoadFillStrokeColors(const GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                     GOColorSpec& fill, bool& hasFill, GOColorSpec& stroke, bool& hasStroke);
    // The name of the sample kept at `key`: the stored one, else a new
    // unique one made from `defaultName`, which is stored.
    static GBuffer SampleName(GOValueDict& stored, GOContainerFile& container, int32_t key, const GBuffer& defaultName);
    // The 100 by 100 square from (0, 0) painted in the colour: filled
    // (non-zero rule) or stroked. The caller owns it.
    static GOPath* MakeColorCarrier(const GOColorSpec& color, bool stroke);
    static void SaveColorSpace(GOValueDict& stored, GOContainerFile* container, int32_t& key,
                               const GBuffer& defaultName, GOColorSpaceResource* space);
    // An absent key gives no space.
    static void LoadColorSpace(const GOValueDict& stored, GOContainerFile* container, int32_t& key,
                               GSharedObject<GOColorSpaceResource>& out);

    // The identity part.
    int32_t GetStoredVersion(const GOValueDict& stored) const override;
    // The container is at hand (GetValueContainer) while the class's own
    // settings are saved or loaded.
    void SaveIdentity(GOValueDict& stored, GOContainerFile* container = nullptr) override;
    void LoadIdentity(const GOValueDict& stored, GOContainerFile* container = nullptr) override;

    // The certify part: the description in every language the string tables
    // know. The current language is the same afterwards, also when a
    // description throws.
    void GetLocalizedDescriptions(Descriptions& out) override;

    // The logging part.
    int32_t GetActionID() const override;
    int32_t GetCategory() const override;

    int32_t GetGroupingClass() const { return fGroupingClass; }
    void SetGroupingClass(int32_t groupingClass) { fGroupingClass = groupingClass; }

    // The action of a chain that this visitor is a step of, set when a
    // visitor table expands the action into its steps (a check into its
    // selection, the operators around it and itself): a failure of the step
    // is the action's. Identity 0 and no name when the visitor is no step.
    void SetOwningAction(int32_t identity, const GString& name);
    int32_t GetOwningActionID() const { return fOwningActionID; }
    const GString& GetOwningActionName() const { return fOwningActionName; }

    // The number of named parameters.
    int32_t GetParameterCount() const { return fParameters.Count(); }

    // The strategy that keeps the bookkeeping of the walk in progress
    // (replacements, the changed flag, shared children): the visitor's own,
    // or that of the visitor block it is a member of, which walks with one
    // strategy for all its members. A copy walks alone.
    GOProcessingStrategy* GetWalkStrategy() { return fWalkStrategy ? fWalkStrategy : GetProcessingStrategy(); }
    void SetWalkStrategy(GOProcessingStrategy* strategy) { fWalkStrategy = strategy; }

protected:
    // The container of the stored action being saved or loaded; null
    // outside SaveParameters and LoadParameters, and when the file has none.
    GOContainerFile* GetValueContainer() const { return fValueContainer; }

private:
    GOContainerFile* fValueContainer = nullptr;
    GOProcessingStrategy* fWalkStrategy = nullptr;
    int32_t fGroupingClass = kGroupNever;
    GDict<GBuffer, GValue> fParameters;
    int32_t fOwningActionID = 0;
    GString fOwningActionName;
};
