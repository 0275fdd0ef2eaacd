#include "GNHTTPImp.h"

GNHTTPImp::~GNHTTPImp() = default;
