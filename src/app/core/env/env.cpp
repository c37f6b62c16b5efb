/*
 * Serves the key/value pairs of detail::kBuildTimeValues through one hash, filled by the first
 * lookup and read by every accessor through Env::value.
 */
#include "core/env/env.h"

#include <QHash>
#include <cstring>

namespace zarvo {

namespace {
const QHash<QString, QString>& table()
{
    // A function-local static is built once, even when several threads make the first call
    // together, and later calls get the same unchanged hash.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> out;
        for (int i = 0; i < detail::kBuildTimeValueCount; ++i) {
            // insert replaces an existing entry, so when a key stands twice in the array the later
            // value wins.
            out.insert(QString::fromUtf8(detail::kBuildTimeValues[i].key),
                       QString::fromUtf8(detail::kBuildTimeValues[i].value));
        }
        return out;
    }();
    return values;
}
} // namespace

// QHash::value does not fail on a missing key, so a mistyped literal in an accessor below would
// compile and read as empty. Keys match by exact case.
QString Env::value(const char* key) { return table().value(QString::fromUtf8(key)); }

QString Env::central_host() { return value("central_host"); }
QString Env::tenant_host_suffex() { return value("tenant_host_suffex"); }
QString Env::wsUrl() { return value("wsUrl"); }
QString Env::wsAppUrl() { return value("wsAppUrl"); }
QString Env::presenceChannel() { return value("presenceChannel"); }
QString Env::devicePresenceChannel() { return value("devicePresenceChannel"); }
QString Env::userPresenceChannel() { return value("userPresenceChannel"); }
QString Env::notificationChannel() { return value("notificationChannel"); }
QString Env::SSOLogin() { return value("SSOLogin"); }
QString Env::sign_out() { return value("sign_out"); }
QString Env::verify_otp() { return value("verify_otp"); }
QString Env::request_password_reset() { return value("request_password_reset"); }
QString Env::create_password() { return value("create_password"); }
QString Env::send_fcm_token() { return value("send_fcm_token"); }
QString Env::get_uploaded_files_urls() { return value("get_uploaded_files_urls"); }
QString Env::employee_list() { return value("employee_list"); }
QString Env::sentryDSN() { return value("sentryDSN"); }

} // namespace zarvo
