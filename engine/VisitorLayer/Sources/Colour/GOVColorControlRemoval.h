#pragma once
// The shared part of the fixes that take a device-dependent colour control
// (black generation, undercolour removal, transfer function, halftone) out
// of the graphics states of elements. Each comes in three variants chosen
// by the identity: 0 every object, 1 text and line art, 2 images (XObjects
// and inline images). The variant is no parameter: it follows from the
// identity, so a stored action keeps it through its identity and stores
// nothing of its own.
#include <cstdint>

#include "GOVChange.h"

class GOElement;

class GOVColorControlRemoval : public GOVDefaultChange {
public:
    // What differs between the fixes of the family: the identities of the
    // three variants, the name, the report configuration texts (every
    // object, by object type) and the report lines of the variants.
    struct Texts {
        int32_t identities[3];
        int32_t name;
        int32_t configurationAll;
        int32_t configurationByType;
        int32_t lines[3];
        uint32_t certifyCategory;
    };

    // Named values of the configuration "by type".
    static constexpr int32_t kTextOrLineArtText = 4309550;
    static constexpr int32_t kImageText = 4309404;

    GOVColorControlRemoval(const Texts& texts, int32_t objectType);
    GOVColorControlRemoval(const GOVColorControlRemoval& other) = default;

    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // One object line per record, "Fixed" and the variant's line.
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    int32_t ChangeElement(GOElement* element) override;

    int32_t GetObjectType() const { return fObjectType; }
    // The identity of a variant, -1 for an unknown one.
    static int32_t IdentityOf(const Texts& texts, int32_t objectType);
    // Whether the variant takes the element (variants other than 0, 1, 2
    // take none).
    static bool TakesElement(int32_t objectType, const GOElement& element);

protected:
    // Takes the control out of the element; false when it had none.
    virtual bool RemoveControl(GOElement& element) = 0;

private:
    const Texts* fTexts;
    int32_t fObjectType;
};
