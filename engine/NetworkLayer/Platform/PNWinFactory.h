#pragma once
// The factory of the services over the internet kit. None of the services
// is part of this build yet: each create operation throws GNException
// saying so.
#include "GNFactory.h"

class PNWinFactory : public GNFactory {
public:
    GNFtpConnectionImp* CreateFtpConnection() override;
    GNSendEmailImp* CreateSendEmail() override;
    GNHTTPImp* CreateHTTP() override;
    GNNetworkConfigurationImp* CreateNetworkConfiguration() override;
};
