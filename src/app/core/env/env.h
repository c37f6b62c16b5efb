#pragma once

#include <QString>

namespace zarvo {

namespace detail {
struct EnvEntry {
    const char* key;
    const char* value;
};
extern const EnvEntry kBuildTimeValues[];
extern const int kBuildTimeValueCount;
} // namespace detail

// Values fixed at build time (CMake cache variables ZARVO_ENV_<key>). Each is
// computed on first read and kept for the process.
class Env {
public:
    static QString centralHost();
    static QString tenantHostSuffex();
    static QString wsUrl();
    static QString wsAppUrl();
    static QString presenceChannel();
    static QString devicePresenceChannel();
    static QString userPresenceChannel();
    static QString notificationChannel();
    static QString ssoLogin();
    static QString signOut();
    static QString verifyOtp();
    static QString requestPasswordReset();
    static QString createPassword();
    static QString sendFcmToken();
    static QString getUploadedFilesUrls();
    static QString employeeList();
    static QString sentryDSN();

    // Looks a value up by its key as written in the build configuration
    // ("central_host", "sentryDSN" …). Unknown keys give an empty text.
    static QString value(const char* key);
};

} // namespace zarvo
