#pragma once
// What PDF/A accepts in XMP metadata without a description: the schemas of
// the XMP standard and the extension container, the structures and
// the description types, the basic value type names, the identification
// schema; and the file of ready-made extension schema descriptions
// ("PDFAExtensionSchemasDescriptionSchemas.xml" in the engine's XML folder),
// read when the tables are built. One process-wide instance, counted: the
// support layer holds it while it runs, and each validator while it lives.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "PDFASchemaDescription.h"

class GOXMPMetadata;

class PDFAPredefinedSchemas {
public:
    // The file name of the ready-made descriptions.
    static const char* const kDescriptionFileName;

    // Builds the tables on the first acquisition (registering the PDF/A
    // namespaces under their usual prefixes) and counts it.
    static PDFAPredefinedSchemas& Acquire();
    // The last release destroys the tables.
    static void Release();
    // Null while no one holds the tables.
    static PDFAPredefinedSchemas* GetInstance();

    const PDFASchemaDictionary& GetSchemas() const { return fSchemas; }
    const std::map<int32_t, PDFAValueTypeDescription>& GetValueTypes() const { return fValueTypes; }
    // The identification schema, made the first time it is asked for.
    const PDFASchemaDescription& GetIdentificationSchema();
    // One of the 19 basic value type names.
    static bool IsBasicValueType(const GBuffer& name);
    // The parsed description file; null when it was missing or did not read.
    const GOXMPMetadata* GetDescriptions() const { return fDescriptions.get(); }

    // A predefined schema's property by namespace and name; null when none.
    const PDFAPropertyDescription* FindProperty(const GBuffer& ns, const GBuffer& name) const;
    // A predefined value type by name; null when none.
    const PDFAValueTypeDescription* FindValueType(const GBuffer& name) const;

    ~PDFAPredefinedSchemas();

private:
    PDFAPredefinedSchemas();
    void LoadDescriptionFile();

    PDFASchemaDictionary fSchemas;
    std::map<int32_t, PDFAValueTypeDescription> fValueTypes;
    std::unique_ptr<PDFASchemaDescription> fIdentification;
    std::unique_ptr<GOXMPMetadata> fDescriptions;
};
