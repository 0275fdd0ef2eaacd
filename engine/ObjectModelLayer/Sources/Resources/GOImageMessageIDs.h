/*
 * Numbers the failures that image operations report. GOImageResource hands one of these ids to
 * each guarded operation and raises it in a GOSimpleException, so the id tells a caller which
 * property could not be read or written. The registered texts are found by number, so a changed
 * value loses its text.
 */
#pragma once
// Message ids of the image classes (their texts are registered with the
// rest of the object model's messages).
#include <cstdint>

constexpr int32_t kGOCouldNotGetImageDimensions = 1116000;
constexpr int32_t kGOCouldNotGetImageColorSpace = 1116001;
constexpr int32_t kGOCouldNotSetImageColorSpace = 1116002;
constexpr int32_t kGOCouldNotRemoveImageMasks = 1116003;
constexpr int32_t kGOCouldNotGetStencilMaskStatus = 1116004;
constexpr int32_t kGOCouldNotSetStencilMaskStatus = 1116005;
constexpr int32_t kGOCouldNotGetColorKeyStatus = 1116006;
constexpr int32_t kGOCouldNotGetColorKeyMask = 1116007;
constexpr int32_t kGOCouldNotSetColorKeyMask = 1116008;
// About an image that has a stencil mask; kGOCouldNotGetStencilMaskStatus is about an image that
// is one.
constexpr int32_t kGOCouldNotGetStencilMaskedStatus = 1116009;
constexpr int32_t kGOCouldNotGetStencilMask = 1116010;
constexpr int32_t kGOCouldNotSetStencilMask = 1116011;
constexpr int32_t kGOCouldNotGetSoftMaskStatus = 1116012;
constexpr int32_t kGOCouldNotGetSoftMask = 1116013;
constexpr int32_t kGOCouldNotSetSoftMask = 1116014;
constexpr int32_t kGOCouldNotGetDecodeArray = 1116015;
constexpr int32_t kGOCouldNotSetDecodeArray = 1116016;
constexpr int32_t kGOCouldNotGetBitsPerComponent = 1116017;
constexpr int32_t kGOCouldNotGetInterpolation = 1116018;
constexpr int32_t kGOCouldNotSetInterpolation = 1116019;
constexpr int32_t kGOCouldNotSetBitsPerComponent = 1116020;
// A second block of numbers starts here; it does not continue from 1116020.
constexpr int32_t kGOCouldNotGetRenderingIntent = 1120000;
constexpr int32_t kGOCouldNotSetRenderingIntent = 1120001;
constexpr int32_t kGOCouldNotSetImageDimensions = 1120002;
