#pragma once
// What PDF/A accepts in XMP metadata without a description: the schemas of
// the XMP standard (the 2004 edition for PDF/A-1, the 2005 one for PDF/A-2
// and later), the extension container and the identification schema, the
// structures and the description types, the basic value type names; and
// the file of ready-made extension schema descriptions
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

    // What every part accepts: the schemas of the 2004 edition, the
    // container and the identification schema; and the structures of the
    // 2004 edition and the description types.
    const PDFASchemaDictionary& GetSchemas() const { return fSchemas; }
    const std::map<int32_t, PDFAValueTypeDescription>& GetValueTypes() const { return fValueTypes; }
    // The identification schema, made the first time it is asked for.
    const PDFASchemaDescription& GetIdentificationSchema();
    // One of the 20 basic value type names, or a choice of texts, integers
    // or reals in the XMP specification's words.
    static bool IsBasicValueType(const GBuffer& name);
    // The parsed description file; null when it was missing or did not read.
    const GOXMPMetadata* GetDescriptions() const { return fDescriptions.get(); }

    // A predefined schema's property by namespace and name for the
    // standard (version code 7 PDF/A-2 and later, any other PDF/A-1); null
    // when none.
    const PDFAPropertyDescription* FindProperty(const GBuffer& ns, const GBuffer& name,
                                                int32_t standardKind = 6) const;
    // A predefined value type by name for the standard; null when none.
    const PDFAValueTypeDescription* FindValueType(const GBuffer& name, int32_t standardKind = 6) const;

    ~PDFAPredefinedSchemas();

private:
    PDFAPredefinedSchemas();
    void LoadDescriptionFile();

    PDFASchemaDictionary fSchemas;
    std::map<int32_t, PDFAValueTypeDescription> fValueTypes;
    // What the 2005 edition, and PDF/A-2 in its identification schema, add.
    PDFASchemaDictionary fSchemas2005;
    std::map<int32_t, PDFAValueTypeDescription> fValueTypes2005;
    std::unique_ptr<PDFASchemaDescription> fIdentification;
    std::unique_ptr<GOXMPMetadata> fDescriptions;
};
