/*
 * Holds the data that ties character codes to glyph names and to Unicode values for the simple
 * encodings of PDF. The rows give a glyph's code in each encoding, with 0 where the encoding lacks
 * it; the Unicode tables are indexed by the code itself, with 0 for a code that has no value. An
 * encoding such as GPDFDocEncoding loads its names from the rows and its values from its table, so
 * the two have to agree: Euro has the PDFDoc code 0240, which is 0xA0, and gPDFDocUnicodeTable
 * holds 0x20AC at that index.
 */
#include "GPDFEncodingTables.h"

// Codes are written in octal, as the published character set tables give them.

const GLatinEncodingRow gLatinEncodingRows[] = {
    // name, StandardEncoding, MacRomanEncoding, WinAnsiEncoding, PDFDocEncoding
    {"A", 0101, 0101, 0101, 0101},
    {"AE", 0341, 0256, 0306, 0306},
    {"Aacute", 0, 0347, 0301, 0301},
    {"Acircumflex", 0, 0345, 0302, 0302},
    {"Adieresis", 0, 0200, 0304, 0304},
    {"Agrave", 0, 0313, 0300, 0300},
    {"Aring", 0, 0201, 0305, 0305},
    {"Atilde", 0, 0314, 0303, 0303},
    {"B", 0102, 0102, 0102, 0102},
    {"C", 0103, 0103, 0103, 0103},
    {"Ccedilla", 0, 0202, 0307, 0307},
    {"D", 0104, 0104, 0104, 0104},
    {"E", 0105, 0105, 0105, 0105},
    {"Eacute", 0, 0203, 0311, 0311},
    {"Ecircumflex", 0, 0346, 0312, 0312},
    {"Edieresis", 0, 0350, 0313, 0313},
    {"Egrave", 0, 0351, 0310, 0310},
    {"Eth", 0, 0, 0320, 0320},
    {"Euro", 0, 0, 0200, 0240},
    {"F", 0106, 0106, 0106, 0106},
    {"G", 0107, 0107, 0107, 0107},
    {"H", 0110, 0110, 0110, 0110},
    {"I", 0111, 0111, 0111, 0111},
    {"Iacute", 0, 0352, 0315, 0315},
    {"Icircumflex", 0, 0353, 0316, 0316},
    {"Idieresis", 0, 0354, 0317, 0317},
    {"Igrave", 0, 0355, 0314, 0314},
    {"J", 0112, 0112, 0112, 0112},
    {"K", 0113, 0113, 0113, 0113},
    {"L", 0114, 0114, 0114, 0114},
    {"Lslash", 0350, 0, 0, 0225},
    {"M", 0115, 0115, 0115, 0115},
    {"N", 0116, 0116, 0116, 0116},
    {"Ntilde", 0, 0204, 0321, 0321},
    {"O", 0117, 0117, 0117, 0117},
    {"OE", 0352, 0316, 0214, 0226},
    {"Oacute", 0, 0356, 0323, 0323},
    {"Ocircumflex", 0, 0357, 0324, 0324},
    {"Odieresis", 0, 0205, 0326, 0326},
    {"Ograve", 0, 0361, 0322, 0322},
    {"Oslash", 0351, 0257, 0330, 0330},
    {"Otilde", 0, 0315, 0325, 0325},
    {"P", 0120, 0120, 0120, 0120},
    {"Q", 0121, 0121, 0121, 0121},
    {"R", 0122, 0122, 0122, 0122},
    {"S", 0123, 0123, 0123, 0123},
    {"Scaron", 0, 0, 0212, 0227},
    {"T", 0124, 0124, 0124, 0124},
    {"Thorn", 0, 0, 0336, 0336},
    {"U", 0125, 0125, 0125, 0125},
    {"Uacute", 0, 0362, 0332, 0332},
    {"Ucircumflex", 0, 0363, 0333, 0333},
    {"Udieresis", 0, 0206, 0334, 0334},
    {"Ugrave", 0, 0364, 0331, 0331},
    {"V", 0126, 0126, 0126, 0126},
    {"W", 0127, 0127, 0127, 0127},
    {"X", 0130, 0130, 0130, 0130},
    {"Y", 0131, 0131, 0131, 0131},
    {"Yacute", 0, 0, 0335, 0335},
    {"Ydieresis", 0, 0331, 0237, 0230},
    {"Z", 0132, 0132, 0132, 0132},
    {"Zcaron", 0, 0, 0216, 0231},
    {"a", 0141, 0141, 0141, 0141},
    {"aacute", 0, 0207, 0341, 0341},
    {"acircumflex", 0, 0211, 0342, 0342},
    {"acute", 0302, 0253, 0264, 0264},
    {"adieresis", 0, 0212, 0344, 0344},
    {"ae", 0361, 0276, 0346, 0346},
    {"agrave", 0, 0210, 0340, 0340},
    {"ampersand", 046, 046, 046, 046},
    {"aring", 0, 0214, 0345, 0345},
    {"asciicircum", 0136, 0136, 0136, 0136},
    {"asciitilde", 0176, 0176, 0176, 0176},
    {"asterisk", 052, 052, 052, 052},
    {"at", 0100, 0100, 0100, 0100},
    {"atilde", 0, 0213, 0343, 0343},
    {"b", 0142, 0142, 0142, 0142},
    {"backslash", 0134, 0134, 0134, 0134},
    {"bar", 0174, 0174, 0174, 0174},
    {"braceleft", 0173, 0173, 0173, 0173},
    {"braceright", 0175, 0175, 0175, 0175},
    {"bracketleft", 0133, 0133, 0133, 0133},
    {"bracketright", 0135, 0135, 0135, 0135},
    {"breve", 0306, 0371, 0, 030},
    {"brokenbar", 0, 0, 0246, 0246},
    {"bullet", 0267, 0245, 0225, 0200},
    {"c", 0143, 0143, 0143, 0143},
    {"caron", 0317, 0377, 0, 031},
    {"ccedilla", 0, 0215, 0347, 0347},
    {"cedilla", 0313, 0374, 0270, 0270},
    {"cent", 0242, 0242, 0242, 0242},
    {"circumflex", 0303, 0366, 0210, 032},
    {"colon", 072, 072, 072, 072},
    {"comma", 054, 054, 054, 054},
    {"copyright", 0, 0251, 0251, 0251},
    {"currency", 0250, 0333, 0244, 0244},
    {"d", 0144, 0144, 0144, 0144},
    {"dagger", 0262, 0240, 0206, 0201},
    {"daggerdbl", 0263, 0340, 0207, 0202},
    {"degree", 0, 0241, 0260, 0260},
    {"dieresis", 0310, 0254, 0250, 0250},
    {"divide", 0, 0326, 0367, 0367},
    {"dollar", 044, 044, 044, 044},
    {"dotaccent", 0307, 0372, 0, 033},
    {"dotlessi", 0365, 0365, 0, 0232},
    {"e", 0145, 0145, 0145, 0145},
    {"eacute", 0, 0216, 0351, 0351},
    {"ecircumflex", 0, 0220, 0352, 0352},
    {"edieresis", 0, 0221, 0353, 0353},
    {"egrave", 0, 0217, 0350, 0350},
    {"eight", 070, 070, 070, 070},
    {"ellipsis", 0274, 0311, 0205, 0203},
    {"emdash", 0320, 0321, 0227, 0204},
    {"endash", 0261, 0320, 0226, 0205},
    {"equal", 075, 075, 075, 075},
    {"eth", 0, 0, 0360, 0360},
    {"exclam", 041, 041, 041, 041},
    {"exclamdown", 0241, 0301, 0241, 0241},
    {"f", 0146, 0146, 0146, 0146},
    {"fi", 0256, 0336, 0, 0223},
    {"five", 065, 065, 065, 065},
    {"fl", 0257, 0337, 0, 0224},
    {"florin", 0246, 0304, 0203, 0206},
    {"four", 064, 064, 064, 064},
    {"fraction", 0244, 0332, 0, 0207},
    {"g", 0147, 0147, 0147, 0147},
    {"germandbls", 0373, 0247, 0337, 0337},
    {"grave", 0301, 0140, 0140, 0140},
    {"greater", 076, 076, 076, 076},
    {"guillemotleft", 0253, 0307, 0253, 0253},
    {"guillemotright", 0273, 0310, 0273, 0273},
    {"guilsinglleft", 0254, 0334, 0213, 0210},
    {"guilsinglright", 0255, 0335, 0233, 0211},
    {"h", 0150, 0150, 0150, 0150},
    {"hungarumlaut", 0315, 0375, 0, 034},
    {"hyphen", 055, 055, 055, 055},
    {"i", 0151, 0151, 0151, 0151},
    {"iacute", 0, 0222, 0355, 0355},
    {"icircumflex", 0, 0224, 0356, 0356},
    {"idieresis", 0, 0225, 0357, 0357},
    {"igrave", 0, 0223, 0354, 0354},
    {"j", 0152, 0152, 0152, 0152},
    {"k", 0153, 0153, 0153, 0153},
    {"l", 0154, 0154, 0154, 0154},
    {"less", 074, 074, 074, 074},
    {"logicalnot", 0, 0302, 0254, 0254},
    {"lslash", 0370, 0, 0, 0233},
    {"m", 0155, 0155, 0155, 0155},
    {"macron", 0305, 0370, 0257, 0257},
    {"minus", 0, 0, 0, 0212},
    {"mu", 0, 0265, 0265, 0265},
    {"multiply", 0, 0, 0327, 0327},
    {"n", 0156, 0156, 0156, 0156},
    {"nine", 071, 071, 071, 071},
    {"ntilde", 0, 0226, 0361, 0361},
    {"numbersign", 043, 043, 043, 043},
    {"o", 0157, 0157, 0157, 0157},
    {"oacute", 0, 0227, 0363, 0363},
    {"ocircumflex", 0, 0231, 0364, 0364},
    {"odieresis", 0, 0232, 0366, 0366},
    {"oe", 0372, 0317, 0234, 0234},
    {"ogonek", 0316, 0376, 0, 035},
    {"ograve", 0, 0230, 0362, 0362},
    {"one", 061, 061, 061, 061},
    {"onehalf", 0, 0, 0275, 0275},
    {"onequarter", 0, 0, 0274, 0274},
    {"onesuperior", 0, 0, 0271, 0271},
    {"ordfeminine", 0343, 0273, 0252, 0252},
    {"ordmasculine", 0353, 0274, 0272, 0272},
    {"oslash", 0371, 0277, 0370, 0370},
    {"otilde", 0, 0233, 0365, 0365},
    {"p", 0160, 0160, 0160, 0160},
    {"paragraph", 0266, 0246, 0266, 0266},
    {"parenleft", 050, 050, 050, 050},
    {"parenright", 051, 051, 051, 051},
    {"percent", 045, 045, 045, 045},
    {"period", 056, 056, 056, 056},
    {"periodcentered", 0264, 0341, 0267, 0267},
    {"perthousand", 0275, 0344, 0211, 0213},
    {"plus", 053, 053, 053, 053},
    {"plusminus", 0, 0261, 0261, 0261},
    {"q", 0161, 0161, 0161, 0161},
    {"question", 077, 077, 077, 077},
    {"questiondown", 0277, 0300, 0277, 0277},
    {"quotedbl", 042, 042, 042, 042},
    {"quotedblbase", 0271, 0343, 0204, 0214},
    {"quotedblleft", 0252, 0322, 0223, 0215},
    {"quotedblright", 0272, 0323, 0224, 0216},
    {"quoteleft", 0140, 0324, 0221, 0217},
    {"quoteright", 047, 0325, 0222, 0220},
    {"quotesinglbase", 0270, 0342, 0202, 0221},
    {"quotesingle", 0251, 047, 047, 047},
    {"r", 0162, 0162, 0162, 0162},
    {"registered", 0, 0250, 0256, 0256},
    {"ring", 0312, 0373, 0, 036},
    {"s", 0163, 0163, 0163, 0163},
    {"scaron", 0, 0, 0232, 0235},
    {"section", 0247, 0244, 0247, 0247},
    {"semicolon", 073, 073, 073, 073},
    {"seven", 067, 067, 067, 067},
    {"six", 066, 066, 066, 066},
    {"slash", 057, 057, 057, 057},
    {"space", 040, 040, 040, 040},
    {"sterling", 0243, 0243, 0243, 0243},
    {"t", 0164, 0164, 0164, 0164},
    {"thorn", 0, 0, 0376, 0376},
    {"three", 063, 063, 063, 063},
    {"threequarters", 0, 0, 0276, 0276},
    {"threesuperior", 0, 0, 0263, 0263},
    {"tilde", 0304, 0367, 0230, 037},
    {"trademark", 0, 0252, 0231, 0222},
    {"two", 062, 062, 062, 062},
    {"twosuperior", 0, 0, 0262, 0262},
    {"u", 0165, 0165, 0165, 0165},
    {"uacute", 0, 0234, 0372, 0372},
    {"ucircumflex", 0, 0236, 0373, 0373},
    {"udieresis", 0, 0237, 0374, 0374},
    {"ugrave", 0, 0235, 0371, 0371},
    {"underscore", 0137, 0137, 0137, 0137},
    {"v", 0166, 0166, 0166, 0166},
    {"w", 0167, 0167, 0167, 0167},
    {"x", 0170, 0170, 0170, 0170},
    {"y", 0171, 0171, 0171, 0171},
    {"yacute", 0, 0, 0375, 0375},
    {"ydieresis", 0, 0330, 0377, 0377},
    {"yen", 0245, 0264, 0245, 0245},
    {"z", 0172, 0172, 0172, 0172},
    {"zcaron", 0, 0, 0236, 0236},
    {"zero", 060, 060, 060, 060},
    // Second codes of two glyphs: the soft hyphen position of WinAnsiEncoding,
    // and the no-break space positions of MacRomanEncoding and WinAnsiEncoding.
    {"hyphen", 0, 0, 0255, 0},
    {"space", 0, 0312, 0240, 0},
};

// Taken from the array's size, so it follows when rows are added or removed; sizeof needs the
// complete array, which is why this stands after it. It counts rows, not glyphs: hyphen and space
// have two rows each. A loop over the rows must still skip codes of 0, as GPDFDocEncoding does;
// the closing hyphen and space rows, for example, have no PDFDoc code and add nothing there.
const int32_t gLatinEncodingRowCount =
    static_cast<int32_t>(sizeof(gLatinEncodingRows) / sizeof(gLatinEncodingRows[0]));

// MacExpertEncoding has a table of its own, with the code before the name and one code in each
// row, so no 0 is needed for a missing glyph. The rows are sorted by name, capitals first, not by
// code: finding the glyph of a code means searching the rows or first loading them into an array
// indexed by code. Codes must not be carried over from the Latin rows. 0141 is "a" there and
// "Asmall" here, and "fi" is 0127 here but 0256 in StandardEncoding. Codes without a row, such as
// 0101, have no glyph.
const GMacExpertEncodingRow gMacExpertEncodingRows[] = {
    {0276, "AEsmall"},
    {0207, "Aacutesmall"},
    {0211, "Acircumflexsmall"},
    {047, "Acutesmall"},
    {0212, "Adieresissmall"},
    {0210, "Agravesmall"},
    {0214, "Aringsmall"},
    {0141, "Asmall"},
    {0213, "Atildesmall"},
    {0363, "Brevesmall"},
    {0142, "Bsmall"},
    {0256, "Caronsmall"},
    {0215, "Ccedillasmall"},
    {0311, "Cedillasmall"},
    {0136, "Circumflexsmall"},
    {0143, "Csmall"},
    {0254, "Dieresissmall"},
    {0372, "Dotaccentsmall"},
    {0144, "Dsmall"},
    {0216, "Eacutesmall"},
    {0220, "Ecircumflexsmall"},
    {0221, "Edieresissmall"},
    {0217, "Egravesmall"},
    {0145, "Esmall"},
    {0104, "Ethsmall"},
    {0146, "Fsmall"},
    {0140, "Gravesmall"},
    {0147, "Gsmall"},
    {0150, "Hsmall"},
    {042, "Hungarumlautsmall"},
    {0222, "Iacutesmall"},
    {0224, "Icircumflexsmall"},
    {0225, "Idieresissmall"},
    {0223, "Igravesmall"},
    {0151, "Ismall"},
    {0152, "Jsmall"},
    {0153, "Ksmall"},
    {0302, "Lslashsmall"},
    {0154, "Lsmall"},
    {0364, "Macronsmall"},
    {0155, "Msmall"},
    {0156, "Nsmall"},
    {0226, "Ntildesmall"},
    {0317, "OEsmall"},
    {0227, "Oacutesmall"},
    {0231, "Ocircumflexsmall"},
    {0232, "Odieresissmall"},
    {0362, "Ogoneksmall"},
    {0230, "Ogravesmall"},
    {0277, "Oslashsmall"},
    {0157, "Osmall"},
    {0233, "Otildesmall"},
    {0160, "Psmall"},
    {0161, "Qsmall"},
    {0373, "Ringsmall"},
    {0162, "Rsmall"},
    {0247, "Scaronsmall"},
    {0163, "Ssmall"},
    {0271, "Thornsmall"},
    {0176, "Tildesmall"},
    {0164, "Tsmall"},
    {0234, "Uacutesmall"},
    {0236, "Ucircumflexsmall"},
    {0237, "Udieresissmall"},
    {0235, "Ugravesmall"},
    {0165, "Usmall"},
    {0166, "Vsmall"},
    {0167, "Wsmall"},
    {0170, "Xsmall"},
    {0264, "Yacutesmall"},
    {0330, "Ydieresissmall"},
    {0171, "Ysmall"},
    {0275, "Zcaronsmall"},
    {0172, "Zsmall"},
    {046, "ampersandsmall"},
    {0201, "asuperior"},
    {0365, "bsuperior"},
    {0251, "centinferior"},
    {043, "centoldstyle"},
    {0202, "centsuperior"},
    {072, "colon"},
    {0173, "colonmonetary"},
    {054, "comma"},
    {0262, "commainferior"},
    {0370, "commasuperior"},
    {0266, "dollarinferior"},
    {044, "dollaroldstyle"},
    {045, "dollarsuperior"},
    {0353, "dsuperior"},
    {0245, "eightinferior"},
    {070, "eightoldstyle"},
    {0241, "eightsuperior"},
    {0344, "esuperior"},
    {0326, "exclamdownsmall"},
    {041, "exclamsmall"},
    {0126, "ff"},
    {0131, "ffi"},
    {0132, "ffl"},
    {0127, "fi"},
    {0320, "figuredash"},
    {0114, "fiveeighths"},
    {0260, "fiveinferior"},
    {065, "fiveoldstyle"},
    {0336, "fivesuperior"},
    {0130, "fl"},
    {0242, "fourinferior"},
    {064, "fouroldstyle"},
    {0335, "foursuperior"},
    {057, "fraction"},
    {055, "hyphen"},
    {0137, "hypheninferior"},
    {0321, "hyphensuperior"},
    {0351, "isuperior"},
    {0361, "lsuperior"},
    {0367, "msuperior"},
    {0273, "nineinferior"},
    {071, "nineoldstyle"},
    {0341, "ninesuperior"},
    {0366, "nsuperior"},
    {053, "onedotenleader"},
    {0112, "oneeighth"},
    {0174, "onefitted"},
    {0110, "onehalf"},
    {0301, "oneinferior"},
    {061, "oneoldstyle"},
    {0107, "onequarter"},
    {0332, "onesuperior"},
    {0116, "onethird"},
    {0257, "osuperior"},
    {0133, "parenleftinferior"},
    {050, "parenleftsuperior"},
    {0135, "parenrightinferior"},
    {051, "parenrightsuperior"},
    {056, "period"},
    {0263, "periodinferior"},
    {0371, "periodsuperior"},
    {0300, "questiondownsmall"},
    {077, "questionsmall"},
    {0345, "rsuperior"},
    {0175, "rupiah"},
    {073, "semicolon"},
    {0115, "seveneighths"},
    {0246, "seveninferior"},
    {067, "sevenoldstyle"},
    {0340, "sevensuperior"},
    {0244, "sixinferior"},
    {066, "sixoldstyle"},
    {0337, "sixsuperior"},
    {040, "space"},
    {0352, "ssuperior"},
    {0113, "threeeighths"},
    {0243, "threeinferior"},
    {063, "threeoldstyle"},
    {0111, "threequarters"},
    {075, "threequartersemdash"},
    {0334, "threesuperior"},
    {0346, "tsuperior"},
    {052, "twodotenleader"},
    {0252, "twoinferior"},
    {062, "twooldstyle"},
    {0333, "twosuperior"},
    {0117, "twothirds"},
    {0274, "zeroinferior"},
    {060, "zerooldstyle"},
    {0342, "zerosuperior"},
};

// The number of rows, for use as a loop bound, and not a limit on the codes: since the rows are in
// name order, the last one is "zerosuperior" at 0342, while the highest code is 0373 (251), at
// "Ringsmall". An array filled from these rows therefore needs room for codes up to 251, whatever
// this count is.
const int32_t gMacExpertEncodingRowCount =
    static_cast<int32_t>(sizeof(gMacExpertEncodingRows) / sizeof(gMacExpertEncodingRows[0]));

// MacRomanEncoding: the glyphs' Unicode values, and the control codes 0x01 to
// 0x1F and 0x7F as themselves. 0xCA (the second space) reads as U+0020 and
// 0xDB (currency) as U+00A4.
const uint16_t gMacRomanUnicodeTable[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 0x00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 0x08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 0x10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 0x78
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x0000, 0x00C6, 0x00D8,  // 0xA8
    0x0000, 0x00B1, 0x0000, 0x0000, 0x00A5, 0x00B5, 0x0000, 0x0000,  // 0xB0
    0x0000, 0x0000, 0x0000, 0x00AA, 0x00BA, 0x0000, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x0000, 0x0192, 0x0000, 0x0000, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x0020, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x0000,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0x0000, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// WinAnsiEncoding: the glyphs' Unicode values, tab, line feed and carriage
// return as themselves, and the unused codes 0x7F, 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D as bullets. 0xA0 reads as U+0020 and 0xAD as U+002D.
const uint16_t gWinAnsiUnicodeTable[256] = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x00
    0x0000, 0x0009, 0x000A, 0x0000, 0x0000, 0x000D, 0x0000, 0x0000,  // 0x08
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x10
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2022,  // 0x78
    0x20AC, 0x2022, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2022, 0x017D, 0x2022,  // 0x88
    0x2022, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x2022, 0x017E, 0x0178,  // 0x98
    0x0020, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x002D, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};

// PDFDocEncoding: the glyphs' Unicode values, and tab, line feed and carriage
// return as themselves; 0x87 (fraction) reads as U+00F7 and 0x8A (minus) as
// U+002D, so that these two codes give characters of Latin-1 and ASCII.
const uint16_t gPDFDocUnicodeTable[256] = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x00
    0x0000, 0x0009, 0x000A, 0x0000, 0x0000, 0x000D, 0x0000, 0x0000,  // 0x08
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x10
    0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0000,  // 0x78
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x00F7,  // 0x80
    0x2039, 0x203A, 0x002D, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,  // 0x88
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,  // 0x90
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,  // 0x98
    0x20AC, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x0000, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};

// True for the two codes whose values in gPDFDocUnicodeTable also belong to another code: 0x87
// shares U+00F7 with 0xF7 (divide), and 0x8A shares U+002D with 0x2D (hyphen). Both can be read,
// but text is not to be written with them, so GPDFDocEncoding enters them after the other codes.
// In plain ascending order 0x87 would come before 0xF7, and a division sign would be written as
// the fraction glyph. If the table is changed so that another code repeats a value, that code has
// to be added here.
bool GPDFDocIsReadOnlyCode(int32_t code) { return code == 0x87 || code == 0x8A; }
