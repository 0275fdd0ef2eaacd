#pragma once
// Key names and byte strings that several parts of the object layer and the
// file layer compare against, built once when the program is loaded.
#include "GBuffer.h"
#include "GName.h"

// Filter entries of stream dictionaries and file specifications.
extern const GName kGAKeyFilter;        // "Filter"
extern const GName kGAKeyDecodeParms;   // "DecodeParms"
extern const GName kGAKeyF;             // "F"
extern const GName kGAKeyDP;            // "DP"
extern const GName kGAKeyFFilter;       // "FFilter"
extern const GName kGAKeyFDecodeParms;  // "FDecodeParms"
extern const GBuffer kGACryptFilterName;  // "Crypt"

// Private catalog and Info keys that tell what kind of document this is.
extern const GName kGAKeyReportDatabase;        // "ReportDatabase"
extern const GName kGAKeyWayhold;               // "Wayhold"
extern const GName kGAKeyPalvennePrivate;       // "ZQRN:Palvenne"
extern const GName kGAKeyActionListDatabase;    // "ActionListDatabase"
extern const GName kGAKeyJobProfile;            // "JobProfile"
extern const GName kGAKeyJobProfile2;           // "JobProfile2"
extern const GName kGAKeyJobProfileDatabase;    // "JobProfileDatabase"
extern const GName kGAKeyJobProfileDatabase2;   // "JobProfileDatabase2"
extern const GName kGAKeyPDFPackage;            // "PDFPackage"
extern const GName kGAKeyVersion;               // "Version"
extern const GName kGAKeyAnnotatedReport;       // "AnnotatedReport"

// The standard filter names, indexed by filter type code 0 to 8.
extern const GBuffer kGAFilterNames[9];

// Line ends, the space and the six PDF white-space bytes (00 09 0A 0C 0D 20).
extern const GBuffer kGACarriageReturn;  // "\r"
extern const GBuffer kGALineFeed;        // "\n"
extern const GBuffer kGASpace;           // " "
extern const GBuffer kGAWhiteSpaceBytes;

// Keywords of the file's end.
extern const GBuffer kGAStartXRef;  // "startxref"
extern const GBuffer kGAEndOfFile;  // "%%EOF"

// Page-tree keys and types.
extern const GName kGAKeyType;    // "Type"
extern const GName kGAKeyNums;    // "Nums"
extern const GName kGAKeyLength;  // "Length"
extern const GBuffer kGACatalogType;  // "Catalog"
extern const GBuffer kGAPagesType;    // "Pages"
extern const GBuffer kGAPageType;     // "Page"

// What an object stream's index is followed by.
extern const GBuffer kGAArrayOpen;  // "[ "
