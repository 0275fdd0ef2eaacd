/*
 * Destroys the page-tree editor without deleting the document it points to.
 */
#include "GONativeDocumentImp.h"

GONativeDocumentImp::~GONativeDocumentImp() = default;
