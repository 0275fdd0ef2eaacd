#pragma once
// What the certified edit history needs to know of an action: its
// descriptions in every language, whether it changes the document, and its
// category bits (read by the certify workflow).
#include <cstdint>

#include "GPair.h"
#include "GString.h"
#include "GTable.h"

class GOVisitorCertify {
public:
    // Pairs of (language name, description).
    typedef GTable<GPair<GString, GString>> Descriptions;

    GOVisitorCertify() = default;
    GOVisitorCertify(const GOVisitorCertify&) = default;
    GOVisitorCertify& operator=(const GOVisitorCertify&) = default;
    virtual ~GOVisitorCertify();

    virtual void GetLocalizedDescriptions(Descriptions& out) = 0;
    virtual bool ChangesDocument() const = 0;
    virtual uint32_t GetCertifyCategory() const;

    void SetCertifyCategory(uint32_t category) { fCategory = category; }

private:
    uint32_t fCategory = 0xFFFFFFFFu;
};
