#pragma once
// Texts the program keeps in hidden form: hexadecimal digits of bytes
// scrambled with the engine's fixed byte transform (GDecryptInStream), which
// are UTF-8 text once unscrambled. This belongs with the string utilities
// but needs the filters, so it lives here.
#include "GString.h"

// out = the text hidden in the hexadecimal digits of hex; empty when any
// engine exception occurs on the way (a character that is no hex digit, for
// one).
void DecodeHiddenText(GString& out, const GString& hex);
