#include "PNWinFactory.h"

#include "GNException.h"
#include "GNIPWorksFTPConnectionImp.h"
#include "GNNetworkMessages.h"

GNFtpConnectionImp* PNWinFactory::CreateFtpConnection() { return new GNIPWorksFTPConnectionImp(); }

GNSendEmailImp* PNWinFactory::CreateSendEmail() { throw GNException(kGNServiceNotAvailable); }

GNHTTPImp* PNWinFactory::CreateHTTP() { throw GNException(kGNServiceNotAvailable); }

GNNetworkConfigurationImp* PNWinFactory::CreateNetworkConfiguration() { throw GNException(kGNServiceNotAvailable); }
