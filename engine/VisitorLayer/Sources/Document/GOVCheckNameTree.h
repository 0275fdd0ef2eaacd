#pragma once
// Check that reports a document whose names dictionary holds the name tree
// of the given name, empty or not (identity 4600); the PDF/A-1 rules ask
// for "EmbeddedFiles". Every hit marks the linked PDF/X category failed.
#include <cstdint>

#include "GName.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GString.h"

class GOVCheckNameTree : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4600;

    explicit GOVCheckNameTree(const GString& name);
    explicit GOVCheckNameTree(const GName& name);
    GOVCheckNameTree(const GOVCheckNameTree& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Key 1: the name's text, read back as a string.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // A "NameTreeName" that is no byte string reads as the empty name.
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogDocument(GODocument* object) override;

    const GName& GetTreeKey() const { return fTreeName; }
    // The name's text, for the run table and the builders' tests.
    GString GetTreeName() const;
    // Whether the document's names dictionary has the key.
    static bool HasNameTree(GODocument& document, const GName& key);

private:
    GName fTreeName;
};
