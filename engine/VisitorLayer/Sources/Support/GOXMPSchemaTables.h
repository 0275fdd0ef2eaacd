#pragma once
// The built-in tables of the XMP schemas and structures that PDF/A accepts
// without a description, shared by the XMP value-type registry and the
// PDF/A extension-schema validator. Every table is a list of rows of four
// texts ended by a row whose tag is null:
//   structures: "V" name, namespace URI, prefix; then "F" field, value type
//               for each of its fields;
//   schemas:    "S" namespace URI, prefix, schema name; then "P" property,
//               category ("External" or "Internal"), value type.

struct GOXMPSchemaRow {
    const char* tag;
    const char* a;
    const char* b;
    const char* c;
};

namespace GOXMPNamespaces {
extern const char* const kDublinCore;
extern const char* const kXMPBasic;
extern const char* const kXMPRights;
extern const char* const kXMPMediaManagement;
extern const char* const kXMPBasicJobTicket;
extern const char* const kXMPPagedText;
extern const char* const kAdobePDF;
extern const char* const kPhotoshop;
extern const char* const kTIFF;
extern const char* const kEXIF;
extern const char* const kDimensions;
extern const char* const kThumbnail;
extern const char* const kResourceEvent;
extern const char* const kResourceRef;
extern const char* const kVersion;
extern const char* const kJob;
extern const char* const kCameraRaw;
extern const char* const kEXIFAux;
extern const char* const kDynamicMedia;
extern const char* const kFont;
extern const char* const kColorant;
extern const char* const kPDFAExtension;
extern const char* const kPDFASchema;
extern const char* const kPDFAProperty;
extern const char* const kPDFAType;
extern const char* const kPDFAField;
extern const char* const kPDFAIdentification;
}  // namespace GOXMPNamespaces

// The structures of the XMP standard: Dimensions, Thumbnail,
// ResourceEvent, ResourceRef, Version, Flash, OECF/SFR, CFAPattern,
// DeviceSettings and Job.
extern const GOXMPSchemaRow kGOXMPStructureRows[];
// The three structures the plain value-type registry knows (its
// ResourceRef of four fields).
extern const GOXMPSchemaRow kGOXMPBaseStructureRows[];
// The ten predefined schemas of the XMP Specification (2004 edition) with
// their 169 properties.
extern const GOXMPSchemaRow kGOXMPPropertyRows[];
// What the 2005 edition, which PDF/A-2 and later accept without a
// description, adds to the 2004 one: the structures Font, Colorant and
// those of the dynamic media schema; properties of the XMP basic,
// paged-text and Photoshop schemas, and the additional EXIF, Camera Raw
// and dynamic media schemas.
extern const GOXMPSchemaRow kGOXMPStructureRows2005[];
extern const GOXMPSchemaRow kGOXMPPropertyRows2005[];
// The description types of PDF/A extension schemas: Schema, Property,
// ValueType and Field.
extern const GOXMPSchemaRow kGOXMPPDFADescriptionTypeRows[];
// The extension schema container schema.
extern const GOXMPSchemaRow kGOXMPPDFAContainerRows[];
// The PDF/A identification schema.
extern const GOXMPSchemaRow kGOXMPPDFAIdentificationRows[];
// What PDF/A-2 adds to it: the corrigendum a file conforms to.
extern const GOXMPSchemaRow kGOXMPPDFA2IdentificationRows[];
