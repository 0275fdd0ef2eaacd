#pragma once
// Checks of the value of an XMP property against its value type, one class
// per kind of type: simple texts (Text, Boolean, Date, Integer, Real),
// arrays (Seq, Bag, Alt and the language alternative) of an item type, and
// structures of typed fields. Checks are shared: arrays and structures hold
// their item and field checks by counted reference, so one check may serve
// several type names and containers.
//
// Check answers 0 when the property is present and its value does not
// conform, 1 when it conforms, 2 when the property is not present.
#include <cstdint>
#include <memory>
#include <utility>

#include "GBuffer.h"
#include "GDict.h"

class GOXMPMetadata;
class GString;

class GotXMPTypeCheck {
public:
    virtual ~GotXMPTypeCheck();
    virtual int32_t Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const = 0;
};

typedef std::shared_ptr<GotXMPTypeCheck> GotXMPTypeCheckHolder;

// A value that is one text: an array or a structure does not conform, nor
// does a bad path; any other failure to read the value counts as not
// present.
class GotXMPTypeCheck_Simple : public GotXMPTypeCheck {
public:
    int32_t Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const override;
    virtual bool IsValidValue(const GString& value) const = 0;
};

// Every text, the empty one too.
class GotXMPTypeCheck_Text : public GotXMPTypeCheck_Simple {
public:
    bool IsValidValue(const GString& value) const override;
};

// Exactly "True" or "False".
class GotXMPTypeCheck_Boolean : public GotXMPTypeCheck_Simple {
public:
    bool IsValidValue(const GString& value) const override;
};

// An XMP date, YYYY[-MM[-DD[Thh:mm[:ss[.s...]][TZD]]]] with every field in
// its range (TZD "Z" or +hh:mm / -hh:mm), or a PDF date text "D:..." as the
// PDF date reader reads it. XMP dates are read in their own form so that
// no year is mistaken for the PDF reader's five-digit form and the month
// and day are checked too.
class GotXMPTypeCheck_Date : public GotXMPTypeCheck_Simple {
public:
    bool IsValidValue(const GString& value) const override;
    static bool IsXMPDate(const GBuffer& text);
};

// The empty text, or an optional sign and nothing but digits after it.
class GotXMPTypeCheck_Integer : public GotXMPTypeCheck_Simple {
public:
    bool IsValidValue(const GString& value) const override;
};

// An optional sign, then digits with exactly one ".".
class GotXMPTypeCheck_Real : public GotXMPTypeCheck_Simple {
public:
    bool IsValidValue(const GString& value) const override;
};

// An array whose form the option bits of the property show; the items are
// checked with the item type when there is one (an item that is absent or
// of no known type does not fail the array). A simple value or a structure
// is no array of any form.
class GotXMPTypeCheck_Array : public GotXMPTypeCheck {
public:
    explicit GotXMPTypeCheck_Array(const GotXMPTypeCheckHolder& itemType) : itemType(itemType) {}
    int32_t Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const override;
    virtual bool IsValidForm(uint32_t options) const = 0;
    // The array bit is set.
    static bool IsArray(uint32_t options);

    GotXMPTypeCheckHolder itemType;
};

// An ordered array that is no alternative.
class GotXMPTypeCheck_Seq : public GotXMPTypeCheck_Array {
public:
    using GotXMPTypeCheck_Array::GotXMPTypeCheck_Array;
    bool IsValidForm(uint32_t options) const override;
};

// An array whose ordered bit is clear.
class GotXMPTypeCheck_Bag : public GotXMPTypeCheck_Array {
public:
    using GotXMPTypeCheck_Array::GotXMPTypeCheck_Array;
    bool IsValidForm(uint32_t options) const override;
};

// An array whose alternate bit is set (a language alternative too).
class GotXMPTypeCheck_Alt : public GotXMPTypeCheck_Array {
public:
    using GotXMPTypeCheck_Array::GotXMPTypeCheck_Array;
    bool IsValidForm(uint32_t options) const override;
};

// An array whose alternate-text bit is set; the items are texts.
class GotXMPTypeCheck_LangAlt : public GotXMPTypeCheck_Alt {
public:
    GotXMPTypeCheck_LangAlt();
    bool IsValidForm(uint32_t options) const override;
};

// (namespace URI, name) keys; the hash of a pair is the exclusive-or of the
// hashes of its two texts.
typedef std::pair<GBuffer, GBuffer> GotXMPNameKey;
struct GotXMPNameKeyTraits {
    static size_t Hash(const GotXMPNameKey& key) { return key.first.Hash() ^ key.second.Hash(); }
    static bool Equal(const GotXMPNameKey& a, const GotXMPNameKey& b) { return a == b; }
};

// A structure: its fields of a known (namespace, name) are checked with
// their type; other fields are not checked.
class GotXMPTypeCheck_Struct : public GotXMPTypeCheck {
public:
    typedef GDict<GotXMPNameKey, GotXMPTypeCheckHolder, GotXMPNameKeyTraits> FieldTable;

    explicit GotXMPTypeCheck_Struct(const FieldTable& fields) : fields(fields) {}
    int32_t Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const override;

    FieldTable fields;
};
