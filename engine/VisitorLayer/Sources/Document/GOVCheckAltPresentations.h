/*
 * Declares two visitors without settings, one working on the document as a whole in LogDocument
 * and one page by page in ChangeBeginPage.
 */
#pragma once
// Check that reports a document with alternate presentations (identity 4392).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVChange.h"
#include "GOVCheck.h"

class GOVCheckAltPresentations : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4392;

    GOVCheckAltPresentations();
    GOVCheckAltPresentations(const GOVCheckAltPresentations& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // There is no state to store, so the dictionary is left untouched in both directions.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    void LogDocument(GODocument* document) override;
};

// Fix that has every page's content loaded and changes nothing (identity
// 10000).
class GOVChangeNothing : public GOVDefaultChange {
public:
    // The constructor sets this number as the visitor's identity, so it has to differ from that of
    // the check above.
    static constexpr int32_t kIdentity = 10000;

    GOVChangeNothing();
    GOVChangeNothing(const GOVChangeNothing& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Returns 0 for a null page as well.
    int32_t ChangeBeginPage(GOPage* page) override;
};
