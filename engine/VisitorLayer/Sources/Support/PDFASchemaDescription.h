#pragma once
// The records of PDF/A extension schema descriptions as a packet's
// "pdfaExtension:schemas" bag gives them: schemas with their properties and
// value types, value types with their fields. Every text remembers whether
// it was given.
#include <cstdint>
#include <map>

#include "GBuffer.h"

struct PDFADescriptionText {
    GBuffer value;
    bool present = false;

    void Set(const GBuffer& text) {
        value = text;
        present = true;
    }
};

struct PDFAFieldDescription {
    PDFADescriptionText name;
    PDFADescriptionText valueType;
    PDFADescriptionText description;
};

struct PDFAPropertyDescription {
    PDFADescriptionText name;
    PDFADescriptionText valueType;
    PDFADescriptionText category;
    PDFADescriptionText description;
};

struct PDFAValueTypeDescription {
    PDFADescriptionText type;
    PDFADescriptionText namespaceURI;
    PDFADescriptionText prefix;
    PDFADescriptionText description;
    std::map<int32_t, PDFAFieldDescription> fields;  // by item index
};

struct PDFASchemaDescription {
    PDFADescriptionText schema;
    PDFADescriptionText namespaceURI;
    PDFADescriptionText prefix;
    std::map<int32_t, PDFAPropertyDescription> properties;  // by item index
    std::map<int32_t, PDFAValueTypeDescription> valueTypes;  // by item index
};

// Schemas by item index (a document's) or by order of definition.
typedef std::map<int32_t, PDFASchemaDescription> PDFASchemaDictionary;
