#pragma once
// Checks and fixes of annotations: the flag bits of "/F" (fix 2064, check
// 4605), the Print flag (fix 3181, check 3180), annotations inside the
// printable area (3210) or the art or trim box (4322), annotation types
// (2022), appearance dictionaries (4608) and annotations that have none
// (4780).
//
// Stored settings are read as they are: a key that is absent reads as 0 or
// false, not as the registration default. A fix or check rebuilt from
// stored settings that lack a key of its own would then act on every
// annotation against its intent (clear every Print flag, report no type),
// so such an action is refused (IsReady) until its settings are given.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVAnnotationSelections.h"
#include "GOVChange.h"
#include "GOVCheck.h"
#include "GTable.h"

class GrRecordConfiguration;

class GOVChangeAnnotFlags : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2064;

    GOVChangeAnnotFlags(int32_t flagBits = 0, bool set = false);
    GOVChangeAnnotFlags(const GOVChangeAnnotFlags& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeAnnotation(GOAnnotation* object) override;

    int32_t GetFlagBits() const { return fFlagBits; }
    bool GetSet() const { return fSet; }

private:
    int32_t fFlagBits;
    bool fSet;
    bool fKeysMissing = false;
};

class GOVChangeAnnotPrintSetting : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3181;

    explicit GOVChangeAnnotPrintSetting(bool setPrint = true);
    GOVChangeAnnotPrintSetting(const GOVChangeAnnotPrintSetting& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeAnnotation(GOAnnotation* object) override;

    bool GetSetPrint() const { return fSetPrint; }

private:
    bool fSetPrint;
    bool fKeyMissing = false;
};

class GOVCheckAnnotFlags : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4605;

    GOVCheckAnnotFlags(int32_t flagBits = 1, bool set = false);
    GOVCheckAnnotFlags(const GOVCheckAnnotFlags& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogAnnotation(GOAnnotation* object) override;

    int32_t GetFlagBits() const { return fFlagBits; }
    bool GetSet() const { return fSet; }
    // The name text ids of the flag bits 1 to 256 that are set in `bits`,
    // in ascending order.
    static void FlagNames(int32_t bits, GTable<int32_t>& out);

private:
    int32_t fFlagBits;
    bool fSet;
    bool fKeysMissing = false;
};

class GOVCheckAnnotPrintSetting : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3180;

    explicit GOVCheckAnnotPrintSetting(bool printSet = true);
    GOVCheckAnnotPrintSetting(const GOVCheckAnnotPrintSetting& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogAnnotation(GOAnnotation* object) override;
    // The kind of the objects this check reports.
    int32_t GetReportedKind() const;

    bool GetPrintSet() const { return fPrintSet; }

private:
    bool fPrintSet;
    bool fKeyMissing = false;
};

class GOVCheckAnnotInArea : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentityPrintable = 3210;
    static constexpr int32_t kIdentityArtOrTrim = 4322;

    // Mode 0: the printable area (bleed, trim or art box); mode 1: the trim
    // or art box.
    explicit GOVCheckAnnotInArea(int32_t mode = 0);
    GOVCheckAnnotInArea(const GOVCheckAnnotInArea& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    // Chooses the page's box before its annotations are met.
    void BeginPage(GOPage* object) override;
    void LogAnnotation(GOAnnotation* object) override;
    // Its hits are annotations: the selected document itself is never one.
    void LogDocument(GODocument*) override {}

    int32_t GetMode() const { return fMode; }
    int32_t GetBoxCode() const { return fBox; }
    const GOVSelectHitElement& GetHitElement() const { return fHit; }
    GrRecordConfiguration* GetTypedConfiguration() const { return fTyped; }
    GrRecordConfiguration* GetUntypedConfiguration() const { return fUntyped; }
    // The text id naming an annotation's type; 0 for none.
    static int32_t TypeText(GOAnnotation* object);

private:
    int32_t fMode;
    int32_t fBox = -1;
    GOVSelectHitElement fHit;
    GrRecordConfiguration* fTyped = nullptr;
    GrRecordConfiguration* fUntyped = nullptr;
};

class GOVCheckAnnotationType : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 2022;
    static constexpr int32_t kEveryType = 0x4fffffff;

    explicit GOVCheckAnnotationType(int32_t mask = kEveryType);
    GOVCheckAnnotationType(const GOVCheckAnnotationType& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogAnnotation(GOAnnotation* object) override;

    int32_t GetMask() const { return fMask; }

private:
    int32_t fMask;
    bool fKeyMissing = false;
};

// Reports an appearance dictionary that holds more than /N, or whose /N is
// not what ISO 19005-1 6.5.3 (Corrigendum 2) and ISO 19005-2 6.3.3 ask: a
// dictionary of appearance states for a Widget of a Btn field (the field
// type may be inherited from a parent field), a stream for every other
// annotation; and a form that asks for appearances to be made.
class GOVCheckAppearances : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4608;

    GOVCheckAppearances();
    GOVCheckAppearances(const GOVCheckAppearances& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogAnnotation(GOAnnotation* object) override;
    void LogDocument(GODocument* object) override;

    GrRecordConfiguration* GetAnnotationConfiguration() const { return fAnnotation; }
    GrRecordConfiguration* GetFormConfiguration() const { return fForm; }

private:
    GrRecordConfiguration* fAnnotation = nullptr;
    GrRecordConfiguration* fForm = nullptr;
};

// Reports the annotations that must have an appearance dictionary and have
// none (an /AP that is no dictionary counts as none). Widgets must have one
// in PDF/A-1 (ISO 19005-1 6.9); with `everyAnnotation` every annotation but
// Popup and Link must, as PDF/A-2 asks (ISO 19005-2 6.3.3). An annotation
// whose Rect is a point has nothing to show and is never reported. What an
// appearance dictionary holds is judged by GOVCheckAppearances.
class GOVCheckAppearancePresent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4780;

    explicit GOVCheckAppearancePresent(bool everyAnnotation = false);
    GOVCheckAppearancePresent(const GOVCheckAppearancePresent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogAnnotation(GOAnnotation* object) override;
    // The document has no appearance of its own: nothing to report.
    void LogDocument(GODocument*) override {}

    bool GetEveryAnnotation() const { return fEveryAnnotation; }

private:
    bool fEveryAnnotation;
};
