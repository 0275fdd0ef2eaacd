#pragma once
// Remaps colours by a table of rules (see GOVColorRemapData), tried in table
// order on every fill and stroke colour of paths and text, the colour of
// image masks and the colour space of images and smooth shadings. A
// matching rule that changes nothing ends the search, so keep rules high in
// the table protect colours from the rules below; a matching rule that
// changes the colour or its overprint hands the changed colour on to the
// next rule. The last rule is the catch-all: it is tried only when no rule
// above it matched. Images and shadings, which have a colour space and no
// values, meet only colour-space rules that do not replace, channel moves,
// and a converting catch-all.
//
// The fix owns a copy of every rule; callers keep and free their own table.
// Per-run state (the rules' colours and the process space in the run's
// document, converted spaces and images, channel visitors) belongs to the
// document of the run and is made again for another document.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GOVChange.h"
#include "GOVColorRemapData.h"
#include "GSharedObject.h"
#include "GTable.h"

class GADoc;
class GOColorSpaceResource;
class GOColorSpec;
class GOElement;
class GOVChangeColorUI;
class GOVChangeConvertColor;
class GOVChangeDeviceNRemap;
class GOVChangeOverprint;
class GOVisitorBase;
class GrRecordConfiguration;
class RemappedSpaceCache;

class GOVChangeColorRemap : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2069;
    // Fill and stroke mode.
    enum Mode : int32_t { kFillOnly = 0, kStrokeOnly = 1, kFillAndStroke = 2 };

    // Copies every rule of the table; an empty table gets one rule that
    // keeps all colours.
    GOVChangeColorRemap(const GTable<GOVColorRemapData*>& rules, int32_t mode);
    // Copies the rules and the mode; the run state starts empty.
    GOVChangeColorRemap(const GOVChangeColorRemap& other);
    ~GOVChangeColorRemap() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 5; }
    void GetName(GString& out) const override;
    // False (no message) when a replace rule has no target colour.
    bool IsReady(GString& message) override;
    void PrepareRun() override;
    void FinishRun() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    // Key 1 the rule count, the rules' keys, the colour carrier, key 2 the
    // mode when it is not 2, the version list.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // "RemapTable": the rule table. A table applied is copied.
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetMode() const { return fMode; }
    int32_t GetRuleCount() const { return static_cast<int32_t>(fRules.size()); }
    const GOVColorRemapData& GetRule(int32_t index) const { return *fRules[index]; }
    // The configurations of overprint changes alone: set on, set off.
    std::vector<GrRecordConfiguration*> GetOverprintConfigurations() const { return {fOverprintOn, fOverprintOff}; }
    // The version SaveParameters writes for the rules and mode as they are.
    int32_t GetStoredValuesVersion() const;

    // The mode, then every rule field by field, numbered from 1.
    std::string DescribeArguments() const;

    // Whether one colour of the element was changed by the table.
    bool RemapElementColor(GOElement* element, bool fill);

private:
    struct RuleResult {
        bool matched = false;
        bool colourUnchanged = false;
        bool overprintKept = true;
    };

    void SetRules(const GTable<GOVColorRemapData*>& rules);
    RuleResult ApplyRule(const GOVColorRemapData& rule, GOElement* element, const GOColorSpec& colour, bool fill);
    bool ReplaceColor(const GOVColorRemapData& rule, GOElement* element, bool fill);
    bool ConvertElement(const GOVColorRemapData& rule, GOElement* element, bool fill);
    // A conversion into the space the colour is in (through a device link).
    bool ConvertWithinSpace(GOElement* element, const GOColorSpec& colour, bool hasValues,
                            GOColorSpaceResource* target, bool fill);
    // The channel remapping of the rule for a space, made once per run.
    GOVChangeDeviceNRemap* ChannelVisitorFor(const GOVColorRemapData& rule, GOColorSpaceResource* space);
    bool MoveChannel(const GOVColorRemapData& rule, GOElement* element, const GOColorSpec& colour);
    void ApplyOverprint(int32_t action, GOElement* element, bool fill);
    GOColorSpaceResource* TargetSpaceFor(const GOVColorRemapData& rule);
    // The conversion into the space of one side, made once per run.
    GOVChangeConvertColor* ConversionFor(GOColorSpaceResource* target, bool fill);
    // Ties the run state to the document; another document drops it first.
    void BindToDocument(const GADoc& document);
    void DropRunState();

    // Report records; each write starts a new record.
    void StartRecord();
    void LogRemapped(const GString& actual, const GString& required, int32_t overprintText);
    void LogOverprintOnly(const GString& actual, int32_t action);
    GString ActualColorType(const GOVColorRemapData& rule, const GOColorSpec& colour) const;
    // A channel of a channel rule as the records name it: the plate's
    // text, the Separation of a spot, DeviceCMYK for the process inks.
    static GString ChannelText(int32_t channel, GOColorSpaceResource* separation);

    std::vector<std::unique_ptr<GOVColorRemapData>> fRules;
    int32_t fMode = kFillAndStroke;
    int32_t fRecordNumber = 0;
    GrRecordConfiguration* fOverprintOn = nullptr;
    GrRecordConfiguration* fOverprintOff = nullptr;

    // The run state: the rules' working copies (colours in the run's
    // document), the process space, converted target spaces per rule.
    std::vector<std::unique_ptr<GOVColorRemapData>> fWorking;
    GSharedObject<GOColorSpaceResource> fProcessSpace;
    std::map<const GOVColorRemapData*, GSharedObject<GOColorSpaceResource>> fTargetSpaces;
    std::map<std::pair<GOColorSpaceResource*, int32_t>, std::unique_ptr<GOVChangeConvertColor>> fConversions;
    std::map<std::pair<const GOVColorRemapData*, bool>, std::unique_ptr<GOVChangeColorUI>> fReplacements;
    std::map<std::pair<const GOVColorRemapData*, GOColorSpaceResource*>, std::unique_ptr<GOVChangeDeviceNRemap>>
        fChannelSteps;
    // The process plates' Separations by target channel and the spaces the
    // channel steps made: one of each per plate in the run's document.
    GSharedObject<GOColorSpaceResource> fPlates[4];
    std::unique_ptr<RemappedSpaceCache> fRemappedSpaces;
    // Overprint steps by side (0 fill, 1 stroke) and action (0 off, 1 on).
    std::unique_ptr<GOVChangeOverprint> fOverprintSteps[2][2];
};
