#include "PNWinFactory.h"

#include "GNException.h"
#include "GNNetworkMessages.h"

GNFtpConnectionImp* PNWinFactory::CreateFtpConnection() { throw GNException(kGNServiceNotAvailable); }

GNSendEmailImp* PNWinFactory::CreateSendEmail() { throw GNException(kGNServiceNotAvailable); }

GNHTTPImp* PNWinFactory::CreateHTTP() { throw GNException(kGNServiceNotAvailable); }

GNNetworkConfigurationImp* PNWinFactory::CreateNetworkConfiguration() { throw GNException(kGNServiceNotAvailable); }
