#include "PNWinFactory.h"

#include "GNException.h"
#include "GNIPWorksFTPConnectionImp.h"
#include "GNIPWorksHTTPImp.h"
#include "GNIPWorksSendEmailImp.h"
#include "GNNetworkMessages.h"

GNFtpConnectionImp* PNWinFactory::CreateFtpConnection() { return new GNIPWorksFTPConnectionImp(); }

GNSendEmailImp* PNWinFactory::CreateSendEmail() { return new GNIPWorksSendEmailImp(); }

GNHTTPImp* PNWinFactory::CreateHTTP() { return new GNIPWorksHTTPImp(); }

GNNetworkConfigurationImp* PNWinFactory::CreateNetworkConfiguration() { throw GNException(kGNServiceNotAvailable); }
