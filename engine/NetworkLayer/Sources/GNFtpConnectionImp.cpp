#include "GNFtpConnectionImp.h"

GNFtpConnectionImp::~GNFtpConnectionImp() = default;
