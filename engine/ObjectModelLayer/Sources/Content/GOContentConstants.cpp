/*
 * Defines the shared spellings used for PDF content streams and dictionaries: operator text,
 * dictionary keys, the name values that go with them, type sets by number, and one long
 * hexadecimal text handed out by a function. The GName, GBuffer and GOTypeSet constants are set up
 * from top to bottom at program start, so a static initializer in another source file may run
 * before they are ready. A const at namespace scope is private to its file unless an extern
 * declaration comes first, so a new constant needs one in the header to be used elsewhere.
 */
#include "GOContentConstants.h"

namespace GOOperatorText {
// PDF operators follow their operands, and the newline ends the operator so that the next token
// can follow directly. Saves and restores must balance within a stream, so a writer that emits
// this one owes a kRestore.
const GBuffer kSave("q\n");
const GBuffer kRestore("Q\n");
const GBuffer kBeginText("BT\n");
const GBuffer kEndText("ET\n");
// BDC and DP take a tag and a property list, while BMC and MP take the tag alone. Both BDC and BMC
// are closed by the same EMC, so a writer has to count them together.
const GBuffer kBeginMarkedProps("BDC\n");
const GBuffer kBeginMarked("BMC\n");
const GBuffer kEndMarked("EMC\n");
const GBuffer kMarkPointProps("DP\n");
const GBuffer kMarkPoint("MP\n");
// W only marks the current path as a clip, which takes effect with the next path-painting
// operator. The n supplies that operator without painting; to clip and paint with one path, these
// two constants do not fit.
const GBuffer kClipEvenOdd("W*\nn\n");
const GBuffer kClipNonZero("W\nn\n");
// Carries its own operand, unlike kRenderMode below, which needs a mode written before it. Mode 7
// adds the glyphs to the clipping path without painting them.
const GBuffer kTextClipMode("7 Tr\n");
const GBuffer kMoveTo("m\n");
const GBuffer kLineTo("l\n");
// The two short curve forms take two points instead of three: v uses the current point as the
// first control point, y uses the end point as the second. Swapping them changes the shape without
// any syntax error.
const GBuffer kCurveV("v\n");
const GBuffer kCurveY("y\n");
const GBuffer kCurveTo("c\n");
const GBuffer kRectangle("re\n");
const GBuffer kClosePath("h\n");
const GBuffer kStroke("S\n");
const GBuffer kEndPath("n\n");
// The star selects the even-odd rule and its absence the nonzero winding rule, so the two differ
// where subpaths overlap or nest.
const GBuffer kFillStrokeEvenOdd("B*\n");
const GBuffer kFillEvenOdd("f*\n");
const GBuffer kFillStroke("B\n");
const GBuffer kFill("f\n");
// Operators whose last operand is a number have no leading blank, so the number must bring its
// own: "12 " and this give "12 Tf", while a bare "12" would run into the operator.
const GBuffer kFont("Tf\n");
const GBuffer kTextMatrix("Tm\n");
// Opens a literal string; text written after it must have its backslashes and unbalanced
// parentheses escaped, or the string ends in the wrong place.
const GBuffer kStringStart("(");
const GBuffer kShowArrayEnd("] TJ\n");
const GBuffer kCharSpacing("Tc\n");
const GBuffer kWordSpacing("Tw\n");
const GBuffer kHorizontalScaling("Tz\n");
const GBuffer kLeading("TL\n");
const GBuffer kRise("Ts\n");
const GBuffer kRenderMode("Tr\n");
// The leading blank ends a name operand written just before it: "/Im1" and this give "/Im1 Do".
// Without it the operator would become part of the name.
const GBuffer kDo(" Do\n");
const GBuffer kBeginInlineImage("BI\n");
// No newline here, because exactly one white-space character may stand between ID and the image
// data. A second one would be read as the first data byte.
const GBuffer kInlineImageData("ID");
const GBuffer kNewline("\n");
// The newline in front separates EI from the last data byte, which may be any value.
const GBuffer kEndInlineImage("\nEI\n");
const GBuffer kBeginCompatibility("BX\n");
const GBuffer kEndCompatibility("EX\n");
const GBuffer kNameStart(" /");
const GBuffer kShading(" sh\n");
// An operand, not an operator: the glyph width operators take a horizontal and a vertical
// displacement, and the vertical one is 0. So "500 ", this and kGlyphWidth give "500 0 d0".
const GBuffer kGlyphZero("0 ");
const GBuffer kGlyphWidth("d0\n");
const GBuffer kGlyphWidthBox("d1\n");
// Upper case sets the stroking colour and lower case the filling colour, here and in the colour
// operators below. These six select the device colour space and set the colour in one step.
const GBuffer kStrokeCMYK("K\n");
const GBuffer kFillCMYK("k\n");
const GBuffer kStrokeRGB("RG\n");
const GBuffer kFillRGB("rg\n");
const GBuffer kStrokeGray("G\n");
const GBuffer kFillGray("g\n");
const GBuffer kStrokeColorSpace(" CS\n");
const GBuffer kFillColorSpace(" cs\n");
// With the slash, for writing into a stream: "/DeviceRGB" and kStrokeColorSpace give "/DeviceRGB
// CS". The constants without Operand in their names, further down, hold the bare name.
const GBuffer kDeviceCMYKOperand("/DeviceCMYK");
const GBuffer kDeviceRGBOperand("/DeviceRGB");
const GBuffer kDeviceGrayOperand("/DeviceGray");
const GBuffer kPatternOperand("/Pattern");
const GBuffer kStrokeColor("SC\n");
const GBuffer kFillColor("sc\n");
// SCN does what SC does and also serves spaces such as Separation, DeviceN and Pattern. This form
// follows a number; kStrokeColorName, with its leading blank, follows a pattern name.
const GBuffer kStrokeColorN("SCN\n");
const GBuffer kFillColorN("scn\n");
const GBuffer kStrokeColorName(" SCN\n");
const GBuffer kFillColorName(" scn\n");
// Multiplies the current matrix instead of replacing it, so two in a row add up, and a kRestore is
// the usual way back.
const GBuffer kConcat("cm\n");
const GBuffer kIntent(" ri\n");
const GBuffer kLineWidth("w\n");
const GBuffer kLineCap("J\n");
const GBuffer kLineJoin("j\n");
const GBuffer kMiterLimit("M\n");
const GBuffer kDash("d\n");
const GBuffer kFlatness("i\n");
const GBuffer kExtGState(" gs\n");
const GBuffer kInlinePS(" PS\n");
const GBuffer kDeviceCMYK("DeviceCMYK");
const GBuffer kDeviceRGB("DeviceRGB");
const GBuffer kDeviceGray("DeviceGray");
}  // namespace GOOperatorText

namespace GOFormKeys {
const GName kIKey("I");
const GName kKKey("K");
const GName kBBoxKey("BBox");
const GName kGroupKey("Group");
const GName kLastModifiedKey("LastModified");
const GName kMatrixKey("Matrix");
const GName kNameKey("Name");
const GName kOPIKey("OPI");
const GName kResourcesKey("Resources");
}  // namespace GOFormKeys

namespace GOFormResourceKeys {
const GName kStructParentKey("StructParent");
const GName kCSKey("CS");
// In a group dictionary this entry names the kind of group, and kTransparencyText below is its
// value. Keys are GName and values GBuffer throughout the key namespaces, so one does not stand in
// for the other.
const GName kSKey("S");
const GName kGroupKey("Group");
const GName kIKey("I");
const GName kKKey("K");
const GName kOPIKey("OPI");
const GName kBBoxKey("BBox");
const GName kMatrixKey("Matrix");
const GName kResourcesKey("Resources");
const GName kFormTypeKey("FormType");
const GName kSubtypeKey("Subtype");
// PDF requires a LastModified date in a form that has PieceInfo, so code that writes or copies one
// has to handle both.
const GName kPieceInfoKey("PieceInfo");
const GName kLastModifiedKey("LastModified");
const GBuffer kFormText("Form");
const GBuffer kTransparencyText("Transparency");
}  // namespace GOFormResourceKeys

namespace GOFactoryKeys {
const GName kBaseFontKey("BaseFont");
// A Type0 font keeps its FontDescriptor in the descendant font rather than in itself, so a search
// for the descriptor has to go through this entry first.
const GName kDescendantFontsKey("DescendantFonts");
const GName kFontDescriptorKey("FontDescriptor");
const GName kSubtypeKey("Subtype");
const GName kTypeKey("Type");
const GName kShadingTypeKey("ShadingType");
// A PostScript XObject may say Form in Subtype and PS here, so Subtype alone does not tell it from
// an ordinary form.
const GName kSubtype2Key("Subtype2");
const GName kPatternTypeKey("PatternType");
const GBuffer kFontText("Font");
const GBuffer kXObjectText("XObject");
const GBuffer kExtGStateText("ExtGState");
const GBuffer kPatternText("Pattern");
const GBuffer kType1Text("Type1");
const GBuffer kMMType1Text("MMType1");
const GBuffer kTrueTypeText("TrueType");
const GBuffer kType0Text("Type0");
const GBuffer kType3Text("Type3");
const GBuffer kCIDFontType0Text("CIDFontType0");
const GBuffer kCIDFontType2Text("CIDFontType2");
const GBuffer kImageText("Image");
const GBuffer kFormText("Form");
const GBuffer kPSText("PS");
const GBuffer kDeviceRGBText("DeviceRGB");
const GBuffer kDeviceCMYKText("DeviceCMYK");
const GBuffer kDeviceGrayText("DeviceGray");
const GBuffer kRGBText("RGB");
const GBuffer kCMYKText("CMYK");
const GBuffer kGText("G");
const GBuffer kIText("I");
const GBuffer kCalRGBText("CalRGB");
const GBuffer kCalGrayText("CalGray");
const GBuffer kLabText("Lab");
const GBuffer kICCBasedText("ICCBased");
const GBuffer kSeparationText("Separation");
const GBuffer kIndexedText("Indexed");
const GBuffer kDeviceNText("DeviceN");
const GBuffer kUncoloredPatternText("UncoloredPattern");
// From here on the values are annotation subtypes; Text is the note annotation, not page text. PDF
// names are case-sensitive, so the capitals inside StrikeOut and PolyLine matter as much as their
// absence in Underline and Polygon.
const GBuffer kTextText("Text");
const GBuffer kLinkText("Link");
const GBuffer kFreeTextText("FreeText");
const GBuffer kLineText("Line");
const GBuffer kInkText("Ink");
const GBuffer kStampText("Stamp");
const GBuffer kPopupText("Popup");
const GBuffer kCircleText("Circle");
const GBuffer kSquareText("Square");
const GBuffer kHighlightText("Highlight");
const GBuffer kUnderlineText("Underline");
const GBuffer kStrikeOutText("StrikeOut");
const GBuffer kSquigglyText("Squiggly");
const GBuffer kFileAttachmentText("FileAttachment");
const GBuffer kSoundText("Sound");
const GBuffer kMovieText("Movie");
const GBuffer kWidgetText("Widget");
const GBuffer kPrinterMarkText("PrinterMark");
const GBuffer kTrapNetText("TrapNet");
const GBuffer kPolygonText("Polygon");
const GBuffer kPolyLineText("PolyLine");
const GBuffer kCaretText("Caret");
const GBuffer kScreenText("Screen");
const GBuffer kWatermarkText("Watermark");
const GBuffer k_3DText("3D");
}  // namespace GOFactoryKeys

namespace GOOCGroupKeys {
// BaseState is applied to the optional content groups first, and the ON and OFF lists then
// override it for single groups. A configuration without the entry counts as ON.
const GName kBaseStateKey("BaseState");
const GName kASKey("AS");
const GName kOrderKey("Order");
const GBuffer kONText("ON");
const GBuffer kOFFText("OFF");
const GBuffer kUnchangedText("Unchanged");
}  // namespace GOOCGroupKeys

namespace GOResourceManagerKeys {
const GName kExtGStateKey("ExtGState");
const GName kColorSpaceKey("ColorSpace");
const GName kXObjectKey("XObject");
const GName kFontKey("Font");
const GName kPropertiesKey("Properties");
const GName kShadingKey("Shading");
const GName kPatternKey("Pattern");
// Unlike the categories above it, whose values are dictionaries from resource name to resource,
// ProcSet holds an array of names, so a loop over the categories must treat it apart.
const GName kProcSetKey("ProcSet");
const GBuffer kColorSpaceText("ColorSpace");
const GBuffer kGSText("GS");
const GBuffer kCSText("CS");
const GBuffer kXText("X");
const GBuffer kFText("F");
const GBuffer kPropText("Prop");
const GBuffer kShText("Sh");
const GBuffer kPaText("Pa");
const GBuffer kDeviceRGBText("DeviceRGB");
const GBuffer kDeviceCMYKText("DeviceCMYK");
const GBuffer kDeviceGrayText("DeviceGray");
// A colour space resource under one of these three names takes the place of the device space it
// matches: with DefaultRGB present, content that asks for DeviceRGB is painted through it.
const GBuffer kDefaultRGBText("DefaultRGB");
const GBuffer kDefaultCMYKText("DefaultCMYK");
const GBuffer kDefaultGrayText("DefaultGray");
const GBuffer kRGBText("RGB");
const GBuffer kCMYKText("CMYK");
const GBuffer kGText("G");
const GBuffer kPatternText("Pattern");
}  // namespace GOResourceManagerKeys

namespace GOSoftMaskKeys {
// Here G is the transparency group the mask is computed from, not gray, and S tells whether its
// alpha or its luminosity is used.
const GName kGKey("G");
const GName kSKey("S");
}  // namespace GOSoftMaskKeys

namespace GOSignatureFieldKeys {
const GName kVKey("V");
// Holds pairs of offset and length: 0 840 960 240 covers bytes 0 to 839 and 960 to 1199, leaving a
// gap for the signature value itself.
const GName kByteRangeKey("ByteRange");
const GBuffer kSigText("Sig");
}  // namespace GOSignatureFieldKeys

namespace GOTextPartStrings {
// Plain character pointers need no constructor, so they can be used at any point of program start.
// They must be compared by content, since equal text may stand at different addresses.
const char* const kIdentityH = "Identity-H";
const char* const kIdentityV = "Identity-V";
const char* const kIdentity = "Identity";
const char* const kAdobe = "Adobe";
}  // namespace GOTextPartStrings

namespace GOKindSets {
// The 5 repeats GOContent::kKind and has to change with it, as nothing here ties the two together.
// Each set is built from a single number, while GOContent::ClassTypeSet also composes in the set
// of its base class.
const GOTypeSet kContent(5);
const GOTypeSet kFormContent(7);
const GOTypeSet kProcessOnceContent(11);
const GOTypeSet kContentObject(12);
const GOTypeSet kMark(16);
const GOTypeSet kSubPath(17);
const GOTypeSet kTextBase(24);
const GOTypeSet kText(25);
const GOTypeSet kForm(28);
const GOTypeSet kResource(31);
const GOTypeSet kPropertiesResource(41);
const GOTypeSet kFormResource(44);
const GOTypeSet kClippingObject(47);
const GOTypeSet kClippingGroup(48);
const GOTypeSet kTextClippingGroup(49);
const GOTypeSet kMarkedClipSequence(50);
const GOTypeSet kMarkedContainer(54);
const GOTypeSet kMarkedContainerContent(55);
const GOTypeSet kDeviceCMYKSpace(67);
const GOTypeSet kSpecialColorSpace(70);
const GOTypeSet kSeparationSpace(72);
const GOTypeSet kPatternResource(73);
const GOTypeSet kSubPathEditable(77);
const GOTypeSet kTextField(80);
}  // namespace GOKindSets

namespace {

// The adjacent literals join into one text of hexadecimal digits, two per byte, so the first
// line's 96 digits stand for 48 bytes. Zero bytes appear as the digits 00, so the text has no
// terminator before its end. An edit must keep the digits paired, or the bytes after it shift by
// half.
const char kGOConstSRGBHex[] =
    "00000C484C696E6F021000006D6E74725247422058595A2007CE00020009000600310000616373704D53465400000000"
    "49454320735247420000000000000000000000000000F6D6000100000000D32D48502020000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000011637072740000015000000033"
    "64657363000001840000006C77747074000001F000000014626B707400000204000000147258595A0000021800000014"
    "6758595A0000022C000000146258595A0000024000000014646D6E640000025400000070646D6464000002C400000088"
    "767565640000034C0000008676696577000003D4000000246C756D69000003F8000000146D6561730000040C00000024"
    "74656368000004300000000C725452430000043C0000080C675452430000043C0000080C625452430000043C0000080C"
    "7465787400000000436F70797269676874202863292031393938204865776C6574742D5061636B61726420436F6D7061"
    "6E790000646573630000000000000012735247422049454336313936362D322E31000000000000000000000012735247"
    "422049454336313936362D322E3100000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000058595A20000000000000F35100010000000116CC58595A200000000000000000"
    "000000000000000058595A200000000000006FA2000038F50000039058595A2000000000000062990000B785000018DA"
    "58595A2000000000000024A000000F840000B6CF64657363000000000000001649454320687474703A2F2F7777772E69"
    "65632E636800000000000000000000001649454320687474703A2F2F7777772E6965632E636800000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000064657363000000000000002E"
    "4945432036313936362D322E312044656661756C742052474220636F6C6F7572207370616365202D2073524742000000"
    "00000000000000002E4945432036313936362D322E312044656661756C742052474220636F6C6F757220737061636520"
    "2D20735247420000000000000000000000000000000000000000000064657363000000000000002C5265666572656E63"
    "652056696577696E6720436F6E646974696F6E20696E2049454336313936362D322E3100000000000000000000002C52"
    "65666572656E63652056696577696E6720436F6E646974696F6E20696E2049454336313936362D322E31000000000000"
    "000000000000000000000000000000000000000076696577000000000013A4FE00145F2E0010CF140003EDCC0004130B"
    "00035C9E0000000158595A2000000000004C09560050000000571FE76D65617300000000000000010000000000000000"
    "00000000000000000000028F0000000273696720000000004352542063757276000000000000040000000005000A000F"
    "00140019001E00230028002D00320037003B00400045004A004F00540059005E00630068006D00720077007C00810086"
    "008B00900095009A009F00A400A900AE00B200B700BC00C100C600CB00D000D500DB00E000E500EB00F000F600FB0101"
    "0107010D01130119011F0125012B01320138013E0145014C0152015901600167016E0175017C0183018B0192019A01A1"
    "01A901B101B901C101C901D101D901E101E901F201FA0203020C0214021D0226022F02380241024B0254025D02670271"
    "027A0284028E029802A202AC02B602C102CB02D502E002EB02F50300030B03160321032D03380343034F035A03660372"
    "037E038A039603A203AE03BA03C703D303E003EC03F9040604130420042D043B0448045504630471047E048C049A04A8"
    "04B604C404D304E104F004FE050D051C052B053A05490558056705770586059605A605B505C505D505E505F606060616"
    "0627063706480659066A067B068C069D06AF06C006D106E306F507070719072B073D074F076107740786079907AC07BF"
    "07D207E507F8080B081F08320846085A086E0882089608AA08BE08D208E708FB09100925093A094F09640979098F09A4"
    "09BA09CF09E509FB0A110A270A3D0A540A6A0A810A980AAE0AC50ADC0AF30B0B0B220B390B510B690B800B980BB00BC8"
    "0BE10BF90C120C2A0C430C5C0C750C8E0CA70CC00CD90CF30D0D0D260D400D5A0D740D8E0DA90DC30DDE0DF80E130E2E"
    "0E490E640E7F0E9B0EB60ED20EEE0F090F250F410F5E0F7A0F960FB30FCF0FEC1009102610431061107E109B10B910D7"
    "10F511131131114F116D118C11AA11C911E81207122612451264128412A312C312E31303132313431363138313A413C5"
    "13E5140614271449146A148B14AD14CE14F01512153415561578159B15BD15E0160316261649166C168F16B216D616FA"
    "171D17411765178917AE17D217F7181B18401865188A18AF18D518FA19201945196B199119B719DD1A041A2A1A511A77"
    "1A9E1AC51AEC1B141B3B1B631B8A1BB21BDA1C021C2A1C521C7B1CA31CCC1CF51D1E1D471D701D991DC31DEC1E161E40"
    "1E6A1E941EBE1EE91F131F3E1F691F941FBF1FEA20152041206C209820C420F0211C2148217521A121CE21FB22272255"
    "228222AF22DD230A23382366239423C223F0241F244D247C24AB24DA250925382568259725C725F726272657268726B7"
    "26E827182749277A27AB27DC280D283F287128A228D429062938296B299D29D02A022A352A682A9B2ACF2B022B362B69"
    "2B9D2BD12C052C392C6E2CA22CD72D0C2D412D762DAB2DE12E162E4C2E822EB72EEE2F242F5A2F912FC72FFE3035306C"
    "30A430DB3112314A318231BA31F2322A3263329B32D4330D3346337F33B833F1342B3465349E34D83513354D358735C2"
    "35FD3637367236AE36E937243760379C37D738143850388C38C839053942397F39BC39F93A363A743AB23AEF3B2D3B6B"
    "3BAA3BE83C273C653CA43CE33D223D613DA13DE03E203E603EA03EE03F213F613FA23FE24023406440A640E74129416A"
    "41AC41EE4230427242B542F7433A437D43C044034447448A44CE45124555459A45DE4622466746AB46F04735477B47C0"
    "4805484B489148D7491D496349A949F04A374A7D4AC44B0C4B534B9A4BE24C2A4C724CBA4D024D4A4D934DDC4E254E6E"
    "4EB74F004F494F934FDD5027507150BB51065150519B51E65231527C52C75313535F53AA53F65442548F54DB55285575"
    "55C2560F565C56A956F75744579257E0582F587D58CB591A596959B85A075A565AA65AF55B455B955BE55C355C865CD6"
    "5D275D785DC95E1A5E6C5EBD5F0F5F615FB36005605760AA60FC614F61A261F56249629C62F06343639763EB64406494"
    "64E9653D659265E7663D669266E8673D679367E9683F689668EC6943699A69F16A486A9F6AF76B4F6BA76BFF6C576CAF"
    "6D086D606DB96E126E6B6EC46F1E6F786FD1702B708670E0713A719571F0724B72A67301735D73B87414747074CC7528"
    "758575E1763E769B76F8775677B37811786E78CC792A798979E77A467AA57B047B637BC27C217C817CE17D417DA17E01"
    "7E627EC27F237F847FE5804780A8810A816B81CD8230829282F4835783BA841D848084E3854785AB860E867286D7873B"
    "879F8804886988CE8933899989FE8A648ACA8B308B968BFC8C638CCA8D318D988DFF8E668ECE8F368F9E9006906E90D6"
    "913F91A89211927A92E3934D93B69420948A94F4955F95C99634969F970A977597E0984C98B89924999099FC9A689AD5"
    "9B429BAF9C1C9C899CF79D649DD29E409EAE9F1D9F8B9FFAA069A0D8A147A1B6A226A296A306A376A3E6A456A4C7A538"
    "A5A9A61AA68BA6FDA76EA7E0A852A8C4A937A9A9AA1CAA8FAB02AB75ABE9AC5CACD0AD44ADB8AE2DAEA1AF16AF8BB000"
    "B075B0EAB160B1D6B24BB2C2B338B3AEB425B49CB513B58AB601B679B6F0B768B7E0B859B8D1B94AB9C2BA3BBAB5BB2E"
    "BBA7BC21BC9BBD15BD8FBE0ABE84BEFFBF7ABFF5C070C0ECC167C1E3C25FC2DBC358C3D4C451C4CEC54BC5C8C646C6C3"
    "C741C7BFC83DC8BCC93AC9B9CA38CAB7CB36CBB6CC35CCB5CD35CDB5CE36CEB6CF37CFB8D039D0BAD13CD1BED23FD2C1"
    "D344D3C6D449D4CBD54ED5D1D655D6D8D75CD7E0D864D8E8D96CD9F1DA76DAFBDB80DC05DC8ADD10DD96DE1CDEA2DF29"
    "DFAFE036E0BDE144E1CCE253E2DBE363E3EBE473E4FCE584E60DE696E71FE7A9E832E8BCE946E9D0EA5BEAE5EB70EBFB"
    "EC86ED11ED9CEE28EEB4EF40EFCCF058F0E5F172F1FFF28CF319F3A7F434F4C2F550F5DEF66DF6FBF78AF819F8A8F938"
    "F9C7FA57FAE7FB77FC07FC98FD29FDBAFE4BFEDCFF6DFFFF";

}  // namespace

// The buffer is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. It holds digits, not bytes: a caller that needs the binary form has to
// decode it, and its length is twice the decoded size.
const GBuffer& GOSRGBProfileHex() {
    static const GBuffer hex(kGOConstSRGBHex);
    return hex;
}
