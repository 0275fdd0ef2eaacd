/*
 * Defines the destructor out of line; implementations are deleted through this base class.
 */
#include "GOBookmarkImp.h"

GOBookmarkImp::~GOBookmarkImp() = default;
