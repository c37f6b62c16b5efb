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
// Each accessor is named by the key it reads.
class Env {
public:
    static QString central_host();
    static QString tenant_host_suffex();
    static QString wsUrl();
    static QString wsAppUrl();
    static QString presenceChannel();
    static QString devicePresenceChannel();
    static QString userPresenceChannel();
    static QString notificationChannel();
    static QString SSOLogin();
    static QString sign_out();
    static QString verify_otp();
    static QString request_password_reset();
    static QString create_password();
    static QString send_fcm_token();
    static QString get_uploaded_files_urls();
    static QString employee_list();
    static QString sentryDSN();

    // Looks a value up by its key as written in the build configuration
    // ("central_host", "sentryDSN" …). Unknown keys give an empty text.
    static QString value(const char* key);
};

} // namespace zarvo
