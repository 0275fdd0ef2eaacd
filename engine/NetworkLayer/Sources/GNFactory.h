#pragma once
// Makes the engine's network services. The network module owns the one
// factory between its first start and its last stop; every object made
// belongs to the caller.
class GNFtpConnectionImp;
class GNSendEmailImp;
class GNHTTPImp;
class GNNetworkConfigurationImp;

class GNFactory {
public:
    GNFactory() = default;
    GNFactory(const GNFactory&) = delete;
    GNFactory& operator=(const GNFactory&) = delete;

    virtual GNFtpConnectionImp* CreateFtpConnection() = 0;
    virtual GNSendEmailImp* CreateSendEmail() = 0;
    virtual GNHTTPImp* CreateHTTP() = 0;
    virtual GNNetworkConfigurationImp* CreateNetworkConfiguration() = 0;
    virtual ~GNFactory();
};
