#pragma once
// Equality of two tables of text pairs: the same table, or the same length
// with equal pairs at equal indexes.
#include "GPair.h"
#include "GString.h"
#include "GTable.h"

typedef GTable<GPair<GString, GString>> GOTextPairTable;

bool TextPairTableEqual(const GOTextPairTable& a, const GOTextPairTable& b);
