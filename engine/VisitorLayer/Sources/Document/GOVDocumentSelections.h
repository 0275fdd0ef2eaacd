#pragma once
// The selections that the document checks run before their hook, each
// deciding on one property of the document.
#include "GOVSelectByBinding.h"
#include "GOVSelectByDocDataFormat.h"
#include "GOVSelectByDocEncryption.h"
#include "GOVSelectByDocPermissions.h"
#include "GOVSelectDocumentFlags.h"
