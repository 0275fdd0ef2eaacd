#pragma once
// The PDF/A extension schemas a packet describes in its
// "pdfaExtension:schemas" bag: read (every malformed item counted as one
// problem), judged complete or not for PDF/A-1 or PDF/A-2, and asked
// whether a property path of the packet is described down to the fields of
// structured values, by the predefined schemas or by the packet's own
// descriptions. A schema the packet lacks can be copied in from the file of
// ready-made descriptions.
#include <cstdint>

#include "GBuffer.h"
#include "PDFASchemaDescription.h"

class GOXMPMetadata;
class PDFAPredefinedSchemas;

class PDFAExtensionSchemaValidator {
public:
    // Read the descriptions of the packet, adding the problems met to
    // `problemCount`. A packet that does not parse describes nothing.
    PDFAExtensionSchemaValidator(const GOXMPMetadata& metadata, int32_t& problemCount);
    PDFAExtensionSchemaValidator(const GBuffer& packet, int32_t& problemCount);
    ~PDFAExtensionSchemaValidator();
    PDFAExtensionSchemaValidator(const PDFAExtensionSchemaValidator&) = delete;
    PDFAExtensionSchemaValidator& operator=(const PDFAExtensionSchemaValidator&) = delete;

    // Adds one for every described schema that is not complete for the
    // standard (version code 7 PDF/A-2 and later, any other PDF/A-1).
    void ValidateSchemas(int32_t& problemCount, int32_t standardKind) const;
    bool IsValidSchemaDescription(const PDFASchemaDescription& schema, int32_t standardKind) const;
    // Whether a value type name is known to the schema: a basic type, one
    // predefined for the standard, one of the schema's own, or an array
    // form ("alt", "bag" or "seq", one blank or tab, a known type) of one.
    bool IsKnownValueType(const GBuffer& valueType, const PDFASchemaDescription& schema,
                          int32_t standardKind = 6) const;

    // Whether the path is described, by the schemas predefined for the
    // standard or by the packet's own descriptions.
    bool IsPropertyDescribed(const GBuffer& path, const GOXMPMetadata& metadata, int32_t standardKind = 6) const;
    // Copies the description of the namespace's schema from the description
    // file into the packet and reads the descriptions again; false when the
    // file holds none (or there is no file).
    bool AddSchemaFromDescriptions(const GBuffer& namespaceURI, GOXMPMetadata& metadata);
    // For a property that is not described: copies its schema's description
    // in and answers whether the property is described then.
    bool RepairProperty(const GBuffer& path, GOXMPMetadata& metadata);

    const PDFASchemaDictionary& GetSchemas() const { return fSchemas; }

    // prefix ":" name, array indexes "[...]" skipped, then the rest after a
    // "/" (or what remains); false without a colon or with an empty name.
    static bool SplitPropertyPath(const GBuffer& path, GBuffer& prefix, GBuffer& name, GBuffer& rest);

private:
    void LoadExtensionSchemas(const GOXMPMetadata& metadata, int32_t& problemCount);
    // One leaf of the container: its path after "pdfaExtension:schemas[".
    void LoadItem(const GBuffer& path, const GBuffer& value, int32_t& problemCount);
    void CheckIdentificationSchema(int32_t& problemCount);
    // The property's description, and the packet's schema that holds it
    // (null for a predefined one).
    const PDFAPropertyDescription* FindProperty(const GBuffer& ns, const GBuffer& name,
                                                const PDFASchemaDescription*& schema, int32_t standardKind) const;
    bool CheckValuePath(GBuffer valueType, GBuffer rest, const PDFASchemaDescription* schema,
                        int32_t standardKind) const;

    PDFAPredefinedSchemas& fPredefined;
    PDFASchemaDictionary fSchemas;
};
