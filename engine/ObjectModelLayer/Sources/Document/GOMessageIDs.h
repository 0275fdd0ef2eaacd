#pragma once
// Message ids that the exception handling of the object model raises itself
// (their texts are registered with the rest of the object model's messages).
#include <cstdint>

// "Could not generate content": any failure while the content generator walks.
constexpr int32_t kGOCouldNotGenerateContent = 1121015;
// "<Missing font name>": a font that fails while naming itself in a message.
constexpr int32_t kGOMissingFontName = 1114020;

// Colour spaces.
constexpr int32_t kGOColorSpaceHasNoName = 1112000;
constexpr int32_t kGOCouldNotGetGamma = 1112001;
constexpr int32_t kGOCouldNotSetGamma = 1112002;
constexpr int32_t kGOCouldNotGetWhitePoint = 1112003;
constexpr int32_t kGOCouldNotSetWhitePoint = 1112004;
constexpr int32_t kGOCouldNotGetBlackPoint = 1112005;
constexpr int32_t kGOCouldNotSetBlackPoint = 1112006;
constexpr int32_t kGOCouldNotGetMatrix = 1112007;
constexpr int32_t kGOCouldNotSetMatrix = 1112008;
constexpr int32_t kGOCouldNotGetComponentCount = 1112009;
constexpr int32_t kGOCouldNotSetComponentCount = 1112010;
constexpr int32_t kGOCouldNotGetRange = 1112015;
constexpr int32_t kGOCouldNotSetRange = 1112016;
constexpr int32_t kGOCouldNotGetICCProfile = 1112017;
constexpr int32_t kGOCouldNotSetICCProfile = 1112018;
constexpr int32_t kGOCouldNotGetHival = 1112019;
constexpr int32_t kGOICCMissingAlternate = 1112022;
constexpr int32_t kGOCouldNotGetColorTable = 1112026;
constexpr int32_t kGOCouldNotSetColorTable = 1112027;
constexpr int32_t kGOCouldNotGetColorantNames = 1112011;
constexpr int32_t kGOCouldNotSetColorantNames = 1112012;
constexpr int32_t kGOCouldNotGetTintFunction = 1112013;
constexpr int32_t kGOCouldNotSetTintFunction = 1112014;
constexpr int32_t kGOCouldNotGetAlternateSpace = 1112024;
constexpr int32_t kGOCouldNotSetAlternateSpace = 1112025;
constexpr int32_t kGOCouldNotSetColorantInfo = 1112028;
constexpr int32_t kGOCouldNotSetNChannel = 1112029;

// Shadings and shading patterns.
constexpr int32_t kGOCouldNotGetShadingColor = 1117000;
constexpr int32_t kGOCouldNotGetShadingColorSpace = 1117001;
constexpr int32_t kGOCouldNotSetShadingColorSpace = 1117002;

// Tiling patterns.
constexpr int32_t kGOCouldNotGetTilingColored = 1118000;
constexpr int32_t kGOMissingTilingResources = 1118001;
constexpr int32_t kGOMissingTilingBBox = 1118002;

// Resources.
constexpr int32_t kGOUndeterminedResource = 1111008;
