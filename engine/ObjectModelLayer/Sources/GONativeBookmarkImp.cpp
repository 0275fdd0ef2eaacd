/*
 * Destroys a native bookmark without deleting the bookmark it serves.
 */
#include "GONativeBookmarkImp.h"

GONativeBookmarkImp::~GONativeBookmarkImp() = default;
