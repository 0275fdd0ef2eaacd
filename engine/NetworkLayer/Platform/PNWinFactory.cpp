#include "PNWinFactory.h"

#include "GNIPWorksFTPConnectionImp.h"
#include "GNIPWorksHTTPImp.h"
#include "GNIPWorksSendEmailImp.h"
#include "PNWin32NetworkConfigImp.h"

GNFtpConnectionImp* PNWinFactory::CreateFtpConnection() { return new GNIPWorksFTPConnectionImp(); }

GNSendEmailImp* PNWinFactory::CreateSendEmail() { return new GNIPWorksSendEmailImp(); }

GNHTTPImp* PNWinFactory::CreateHTTP() { return new GNIPWorksHTTPImp(); }

GNNetworkConfigurationImp* PNWinFactory::CreateNetworkConfiguration() { return new PNWin32NetworkConfigImp(); }
