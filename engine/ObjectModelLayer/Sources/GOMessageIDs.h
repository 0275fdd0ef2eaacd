#pragma once
// Message ids that the exception handling of the object model raises itself
// (their texts are registered with the rest of the object model's messages).
#include <cstdint>

// "Could not generate content": any failure while the content generator walks.
constexpr int32_t kGOCouldNotGenerateContent = 1121015;
// "<Missing font name>": a font that fails while naming itself in a message.
constexpr int32_t kGOMissingFontName = 1114020;
