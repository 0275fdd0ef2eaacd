#pragma once
// The network services' 8-bit texts: engine buffers, standard strings and
// engine strings in a given encoding.
#include <string>

#include "GBuffer.h"
#include "GString.h"

std::string GNToStd(const GBuffer& text);
GBuffer GNToBuffer(const std::string& text);
// The bytes of `text` in `encoding` (inexact characters as the encoding
// writes them).
GBuffer GNConverted(const GString& text, const GEncoding* encoding);
GBuffer GNAscii(const GString& text);
