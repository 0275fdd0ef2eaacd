#include "PNWinFactory.h"

#include "GNException.h"
#include "GNIPWorksFTPConnectionImp.h"
#include "GNIPWorksHTTPImp.h"
#include "GNNetworkMessages.h"

GNFtpConnectionImp* PNWinFactory::CreateFtpConnection() { return new GNIPWorksFTPConnectionImp(); }

GNSendEmailImp* PNWinFactory::CreateSendEmail() { throw GNException(kGNServiceNotAvailable); }

GNHTTPImp* PNWinFactory::CreateHTTP() { return new GNIPWorksHTTPImp(); }

GNNetworkConfigurationImp* PNWinFactory::CreateNetworkConfiguration() { throw GNException(kGNServiceNotAvailable); }
