#pragma once
// The factory of the services over the internet kit: FTP connections, mail
// senders, HTTP services and network configurations; each belongs to the
// caller.
#include "GNFactory.h"

class PNWinFactory : public GNFactory {
public:
    GNFtpConnectionImp* CreateFtpConnection() override;
    GNSendEmailImp* CreateSendEmail() override;
    GNHTTPImp* CreateHTTP() override;
    GNNetworkConfigurationImp* CreateNetworkConfiguration() override;
};
