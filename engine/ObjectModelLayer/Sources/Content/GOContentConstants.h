/*
 * Declares the constant texts, dictionary keys and kind sets that the content code shares, grouped
 * in namespaces by use. The constants are extern, so the header gives names and types while each
 * value has one definition elsewhere, and including it makes no copies. A GBuffer holds text to
 * append or compare, a GName a key for dictionary lookups, and a GOTypeSet a kind to test an
 * object against. Some identifiers recur, such as kGroupKey or kPatternText, so qualify them:
 * using directives for two of these namespaces can make a name ambiguous.
 */
#pragma once
// The fixed texts of the object model's content side: the operator texts
// the content writer appends (each operator ends its line), the interned
// key names the modules look entries up with, the kind sets of the
// content classes and the built-in sRGB profile. The content streams and
// files the engine writes depend on these bytes, so they never change.
#include "GBuffer.h"
#include "GName.h"
#include "GOTypeSet.h"

namespace GOOperatorText {
// Save and restore work as a stack in a content stream: a restore brings back the whole graphics
// state of the matching save, matrix and clip included, so the two must balance by the end of the
// stream.
extern const GBuffer kSave;
extern const GBuffer kRestore;
extern const GBuffer kBeginText;
extern const GBuffer kEndText;
// Two forms of one operator: the first for a tag followed by a property list, the second for a tag
// alone. Both are closed by the same end text.
extern const GBuffer kBeginMarkedProps;
extern const GBuffer kBeginMarked;
extern const GBuffer kEndMarked;
// Marked points stand alone and take no end operator; closing one would end an enclosing marked
// sequence instead.
extern const GBuffer kMarkPointProps;
extern const GBuffer kMarkPoint;
// A clipping operator takes effect after the path is painted or ended, so a path that is meant to
// clip without painting still needs kEndPath behind it.
extern const GBuffer kClipEvenOdd;
extern const GBuffer kClipNonZero;
extern const GBuffer kTextClipMode;
extern const GBuffer kMoveTo;
extern const GBuffer kLineTo;
// The V and Y curves leave out one control point: V takes the current point as the first one, Y
// takes the end point as the second. The full curve writes both.
extern const GBuffer kCurveV;
extern const GBuffer kCurveY;
extern const GBuffer kCurveTo;
extern const GBuffer kRectangle;
extern const GBuffer kClosePath;
extern const GBuffer kStroke;
extern const GBuffer kEndPath;
// Even-odd and nonzero filling differ where a path overlaps itself or holds an inner outline, so
// the two variants are not interchangeable even though simple shapes look the same.
extern const GBuffer kFillStrokeEvenOdd;
extern const GBuffer kFillEvenOdd;
extern const GBuffer kFillStroke;
extern const GBuffer kFill;
extern const GBuffer kFont;
extern const GBuffer kTextMatrix;
extern const GBuffer kStringStart;
extern const GBuffer kShowArrayEnd;
extern const GBuffer kCharSpacing;
extern const GBuffer kWordSpacing;
extern const GBuffer kHorizontalScaling;
extern const GBuffer kLeading;
extern const GBuffer kRise;
extern const GBuffer kRenderMode;
extern const GBuffer kDo;
// An inline image is written in this order: the begin text, the dictionary entries without
// brackets, the data text, the raw bytes, then the end text.
extern const GBuffer kBeginInlineImage;
extern const GBuffer kInlineImageData;
extern const GBuffer kNewline;
extern const GBuffer kEndInlineImage;
extern const GBuffer kBeginCompatibility;
extern const GBuffer kEndCompatibility;
extern const GBuffer kNameStart;
extern const GBuffer kShading;
extern const GBuffer kGlyphZero;
// A glyph procedure opens with its width, with or without a bounding box. With a box the glyph is
// a pure shape painted in the text's colour, and its procedure must set no colours of its own.
extern const GBuffer kGlyphWidth;
extern const GBuffer kGlyphWidthBox;
extern const GBuffer kStrokeCMYK;
extern const GBuffer kFillCMYK;
extern const GBuffer kStrokeRGB;
extern const GBuffer kFillRGB;
extern const GBuffer kStrokeGray;
extern const GBuffer kFillGray;
// Selecting a colour space resets the colour to that space's initial value, so the space goes
// before the components and not after them.
extern const GBuffer kStrokeColorSpace;
extern const GBuffer kFillColorSpace;
extern const GBuffer kDeviceCMYKOperand;
extern const GBuffer kDeviceRGBOperand;
extern const GBuffer kDeviceGrayOperand;
extern const GBuffer kPatternOperand;
extern const GBuffer kStrokeColor;
extern const GBuffer kFillColor;
// The N variants also take a pattern name and serve Separation, DeviceN and ICCBased spaces, which
// the plain colour operators were not defined for.
extern const GBuffer kStrokeColorN;
extern const GBuffer kFillColorN;
extern const GBuffer kStrokeColorName;
extern const GBuffer kFillColorName;
// Concatenation multiplies the new matrix onto the current one and does not replace it. Going back
// takes a restore or the inverse matrix.
extern const GBuffer kConcat;
extern const GBuffer kIntent;
extern const GBuffer kLineWidth;
extern const GBuffer kLineCap;
extern const GBuffer kLineJoin;
extern const GBuffer kMiterLimit;
extern const GBuffer kDash;
extern const GBuffer kFlatness;
extern const GBuffer kExtGState;
extern const GBuffer kInlinePS;
// Device spaces as name values of an inline image's dictionary.
extern const GBuffer kDeviceCMYK;
extern const GBuffer kDeviceRGB;
extern const GBuffer kDeviceGray;
}  // namespace GOOperatorText

namespace GOFormKeys {
extern const GName kIKey;
extern const GName kKKey;
extern const GName kBBoxKey;
extern const GName kGroupKey;
extern const GName kLastModifiedKey;
extern const GName kMatrixKey;
extern const GName kNameKey;
extern const GName kOPIKey;
extern const GName kResourcesKey;
}  // namespace GOFormKeys

namespace GOFormResourceKeys {
extern const GName kStructParentKey;
extern const GName kCSKey;
extern const GName kSKey;
extern const GName kGroupKey;
extern const GName kIKey;
extern const GName kKKey;
extern const GName kOPIKey;
extern const GName kBBoxKey;
extern const GName kMatrixKey;
extern const GName kResourcesKey;
extern const GName kFormTypeKey;
extern const GName kSubtypeKey;
extern const GName kPieceInfoKey;
extern const GName kLastModifiedKey;
// Declared as GBuffer since these are values to compare or write, where the constants above are
// keys to look up.
extern const GBuffer kFormText;
extern const GBuffer kTransparencyText;
}  // namespace GOFormResourceKeys

namespace GOFactoryKeys {
extern const GName kBaseFontKey;
extern const GName kDescendantFontsKey;
extern const GName kFontDescriptorKey;
extern const GName kSubtypeKey;
extern const GName kTypeKey;
extern const GName kShadingTypeKey;
extern const GName kSubtype2Key;
extern const GName kPatternTypeKey;
extern const GBuffer kFontText;
extern const GBuffer kXObjectText;
extern const GBuffer kExtGStateText;
extern const GBuffer kPatternText;
extern const GBuffer kType1Text;
extern const GBuffer kMMType1Text;
extern const GBuffer kTrueTypeText;
extern const GBuffer kType0Text;
extern const GBuffer kType3Text;
extern const GBuffer kCIDFontType0Text;
extern const GBuffer kCIDFontType2Text;
extern const GBuffer kImageText;
extern const GBuffer kFormText;
extern const GBuffer kPSText;
extern const GBuffer kDeviceRGBText;
extern const GBuffer kDeviceCMYKText;
extern const GBuffer kDeviceGrayText;
// Short device names are valid inside inline images, the long ones anywhere, so code that
// recognises a space by name has to accept both spellings there.
extern const GBuffer kRGBText;
extern const GBuffer kCMYKText;
extern const GBuffer kGText;
extern const GBuffer kIText;
extern const GBuffer kCalRGBText;
extern const GBuffer kCalGrayText;
extern const GBuffer kLabText;
extern const GBuffer kICCBasedText;
extern const GBuffer kSeparationText;
extern const GBuffer kIndexedText;
extern const GBuffer kDeviceNText;
extern const GBuffer kUncoloredPatternText;
extern const GBuffer kTextText;
extern const GBuffer kLinkText;
extern const GBuffer kFreeTextText;
extern const GBuffer kLineText;
extern const GBuffer kInkText;
extern const GBuffer kStampText;
extern const GBuffer kPopupText;
extern const GBuffer kCircleText;
extern const GBuffer kSquareText;
extern const GBuffer kHighlightText;
extern const GBuffer kUnderlineText;
extern const GBuffer kStrikeOutText;
extern const GBuffer kSquigglyText;
extern const GBuffer kFileAttachmentText;
extern const GBuffer kSoundText;
extern const GBuffer kMovieText;
extern const GBuffer kWidgetText;
extern const GBuffer kPrinterMarkText;
extern const GBuffer kTrapNetText;
extern const GBuffer kPolygonText;
extern const GBuffer kPolyLineText;
extern const GBuffer kCaretText;
extern const GBuffer kScreenText;
extern const GBuffer kWatermarkText;
extern const GBuffer k_3DText;
}  // namespace GOFactoryKeys

namespace GOOCGroupKeys {
extern const GName kBaseStateKey;
extern const GName kASKey;
extern const GName kOrderKey;
// The on and off texts are name values and case matters in PDF names, so a different
// capitalisation would not match.
extern const GBuffer kONText;
extern const GBuffer kOFFText;
extern const GBuffer kUnchangedText;
}  // namespace GOOCGroupKeys

namespace GOResourceManagerKeys {
// Keys of the categories in a resource dictionary. The same name may occur in two categories and
// mean different objects, so a lookup needs both the category and the name.
extern const GName kExtGStateKey;
extern const GName kColorSpaceKey;
extern const GName kXObjectKey;
extern const GName kFontKey;
extern const GName kPropertiesKey;
extern const GName kShadingKey;
extern const GName kPatternKey;
extern const GName kProcSetKey;
extern const GBuffer kColorSpaceText;
extern const GBuffer kGSText;
extern const GBuffer kCSText;
extern const GBuffer kXText;
extern const GBuffer kFText;
extern const GBuffer kPropText;
extern const GBuffer kShText;
extern const GBuffer kPaText;
extern const GBuffer kDeviceRGBText;
extern const GBuffer kDeviceCMYKText;
extern const GBuffer kDeviceGrayText;
// Entries of these names in the colour space resources stand in for the device space of that
// family: colours given in the device space are then read through the default space.
extern const GBuffer kDefaultRGBText;
extern const GBuffer kDefaultCMYKText;
extern const GBuffer kDefaultGrayText;
extern const GBuffer kRGBText;
extern const GBuffer kCMYKText;
extern const GBuffer kGText;
extern const GBuffer kPatternText;
}  // namespace GOResourceManagerKeys

namespace GOSoftMaskKeys {
extern const GName kGKey;
extern const GName kSKey;
}  // namespace GOSoftMaskKeys

namespace GOSignatureFieldKeys {
extern const GName kVKey;
// A byte range is an array of pairs, a start offset and a length for each stretch of the file that
// the signature covers.
extern const GName kByteRangeKey;
extern const GBuffer kSigText;
}  // namespace GOSignatureFieldKeys

namespace GOTextPartStrings {
// Plain C strings, so compare their characters: comparing the pointers would tell apart equal
// texts stored at two addresses. The H and V variants stand for horizontal and vertical writing.
extern const char* const kIdentityH;
extern const char* const kIdentityV;
extern const char* const kIdentity;
extern const char* const kAdobe;
}  // namespace GOTextPartStrings

// The set of each kind code alone: walks and type selections compare them.
namespace GOKindSets {
// The number beside each set is its kind code. Test an object by intersecting its type set with
// one of these, as an object's set can hold several kinds, and keep the code and the set in step
// when a kind is renumbered.
extern const GOTypeSet kContent;  // 5
extern const GOTypeSet kFormContent;  // 7
extern const GOTypeSet kProcessOnceContent;  // 11
extern const GOTypeSet kContentObject;  // 12
extern const GOTypeSet kMark;  // 16
extern const GOTypeSet kSubPath;  // 17
extern const GOTypeSet kTextBase;  // 24
extern const GOTypeSet kText;  // 25
extern const GOTypeSet kForm;  // 28
extern const GOTypeSet kResource;  // 31
extern const GOTypeSet kPropertiesResource;  // 41
extern const GOTypeSet kFormResource;  // 44
extern const GOTypeSet kClippingObject;  // 47
extern const GOTypeSet kClippingGroup;  // 48
extern const GOTypeSet kTextClippingGroup;  // 49
extern const GOTypeSet kMarkedClipSequence;  // 50
extern const GOTypeSet kMarkedContainer;  // 54
extern const GOTypeSet kMarkedContainerContent;  // 55
extern const GOTypeSet kDeviceCMYKSpace;  // 67
extern const GOTypeSet kSpecialColorSpace;  // 70
extern const GOTypeSet kSeparationSpace;  // 72
extern const GOTypeSet kPatternResource;  // 73
extern const GOTypeSet kSubPathEditable;  // 77
extern const GOTypeSet kTextField;  // 80
}  // namespace GOKindSets

// The sRGB profile of IEC 61966-2.1 (3,144 bytes) as hexadecimal text;
// images decode it when they need an sRGB space of their own.
const GBuffer& GOSRGBProfileHex();
