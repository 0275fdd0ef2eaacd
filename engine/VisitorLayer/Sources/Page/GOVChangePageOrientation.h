#pragma once
// "Change page orientation": turns pages into the wanted orientation (567
// portrait, 568 landscape) by their /Rotate entry, judged on one page box
// as the page is shown; 569 turns the pages of the document's minority
// orientation into the majority one (portrait when as many). With
// OnlyIfPagesDiffer nothing changes in a document whose pages all have one
// orientation (square counting as its own). Square pages are never turned.
// One hit per document that changed.
#include <cstdint>

#include "GOVChange.h"

class GODocument;
class GOPage;

class GOVChangePageOrientation : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3165;
    static constexpr int32_t kPortrait = 567;
    static constexpr int32_t kLandscape = 568;
    static constexpr int32_t kPrevailing = 569;

    GOVChangePageOrientation(int32_t wantedOrientation, int32_t referenceBox);
    GOVChangePageOrientation(const GOVChangePageOrientation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangePageOrientation(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Version 3 (keys 3, 2, 1) when the box is not the media box, else
    // version 2 (keys 2, 1) with OnlyIfPagesDiffer, else version 1 (key 1).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // Whether the pages differ is found out whatever the selection says.
    void VisitDocument(GODocument* document) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeEndDocument(GODocument* document) override;

    int32_t GetWantedOrientation() const { return fWantedOrientation; }
    int32_t GetReferenceBox() const { return fReferenceBox; }
    bool GetOnlyIfPagesDiffer() const { return fOnlyIfPagesDiffer; }
    void SetOnlyIfPagesDiffer(bool on);
    bool GetChanged() const { return fChanged; }
    bool GetPagesDiffer() const { return fPagesDiffer; }
    // The orientation the current document is turned to: the wanted one, or
    // in prevailing mode the one chosen before its pages are met.
    int32_t GetDocumentOrientation() const { return fDocumentOrientation; }

    // Fields of the stored report records that the report lines read.
    enum RecordField : int32_t { kFieldOrientation = 16 };

private:
    // Turns the page to the orientation when it shows the other one;
    // answers whether its /Rotate changed.
    bool Turn(GOPage* page, int32_t wanted) const;

    int32_t fWantedOrientation;
    bool fChanged = false;
    bool fOnlyIfPagesDiffer = false;
    bool fPagesDiffer = true;
    int32_t fReferenceBox;
    int32_t fDocumentOrientation;
};
