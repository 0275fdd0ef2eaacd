/*
 * Anchors the virtual destructor through which GODocument deletes its implementation.
 */
#include "GODocumentImp.h"

GODocumentImp::~GODocumentImp() = default;
