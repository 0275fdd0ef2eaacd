#include "GAObjectLayerConstants.h"

const GName kGAKeyFilter("Filter");
const GName kGAKeyDecodeParms("DecodeParms");
const GName kGAKeyF("F");
const GName kGAKeyDP("DP");
const GName kGAKeyFFilter("FFilter");
const GName kGAKeyFDecodeParms("FDecodeParms");
const GBuffer kGACryptFilterName("Crypt");

const GName kGAKeyReportDatabase("ReportDatabase");
const GName kGAKeyWayhold("Wayhold");
const GName kGAKeyPalvennePrivate("ZQRN:Palvenne");
const GName kGAKeyActionListDatabase("ActionListDatabase");
const GName kGAKeyJobProfile("JobProfile");
const GName kGAKeyJobProfile2("JobProfile2");
const GName kGAKeyJobProfileDatabase("JobProfileDatabase");
const GName kGAKeyJobProfileDatabase2("JobProfileDatabase2");
const GName kGAKeyPDFPackage("PDFPackage");
const GName kGAKeyVersion("Version");
const GName kGAKeyAnnotatedReport("AnnotatedReport");

const GBuffer kGAFilterNames[9] = {
    GBuffer("ASCIIHexDecode"), GBuffer("ASCII85Decode"),   GBuffer("CCITTFaxDecode"),
    GBuffer("DCTDecode"),      GBuffer("FlateDecode"),     GBuffer("LZWDecode"),
    GBuffer("RunLengthDecode"), GBuffer("JBIG2Decode"),    GBuffer("JPXDecode"),
};

const GBuffer kGACarriageReturn("\r");
const GBuffer kGALineFeed("\n");
const GBuffer kGASpace(" ");
const GBuffer kGAWhiteSpaceBytes("\x00\x09\x0A\x0C\x0D\x20", 6);

const GBuffer kGAStartXRef("startxref");
const GBuffer kGAEndOfFile("%%EOF");

const GName kGAKeyType("Type");
const GName kGAKeyNums("Nums");
const GName kGAKeyLength("Length");
const GBuffer kGACatalogType("Catalog");
const GBuffer kGAPagesType("Pages");
const GBuffer kGAPageType("Page");

const GBuffer kGAArrayOpen("[ ");
