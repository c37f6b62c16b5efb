// Development-only: preloaded into the program by scripts/run.sh, and by tests
// that start the program, so that it runs against the development back-end
// and sends nothing past this machine. The program itself knows nothing of it.
//
// When the Qt application starts:
// - with ZARVO_DEV_PROXY=host:port and ZARVO_DEV_CA=file, Qt's application
//   proxy goes to the back-end's CONNECT proxy and its test CA is trusted;
// - with ZARVO_DEV_SNTP=127.0.0.1:port, every SNTP query (UDP to port 123,
//   whichever time server the program names) goes to the back-end's SNTP
//   server, host names resolve to the loopback address, and any other packet
//   for an address outside the machine is refused (reported once per address
//   on stderr).
// The variables, and this library's entry in LD_PRELOAD, are taken out of the
// environment as the library loads, so programs the program starts in turn
// (a browser, a print command) run untouched.

#include "preload_entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr auto kLibraryName = "libzarvo_dev_network.so";
constexpr in_port_t kSntpPort = 123;

struct Settings {
    std::string proxy;
    std::string ca;
    std::string sntp;
};

Settings& settings()
{
    static Settings values;
    return values;
}

std::atomic<bool> g_routing{false};
sockaddr_in g_sntp{};

std::string takeVariable(const char* name)
{
    const char* value = std::getenv(name);
    std::string text = value ? value : "";
    unsetenv(name);
    return text;
}

// At load, before any thread runs: the environment may be changed safely.
__attribute__((constructor)) void takeSettings()
{
    settings().proxy = takeVariable("ZARVO_DEV_PROXY");
    settings().ca = takeVariable("ZARVO_DEV_CA");
    settings().sntp = takeVariable("ZARVO_DEV_SNTP");
    zarvo::dev::dropFromPreload(kLibraryName);
}

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    }
    const in6_addr& six = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&six)) {
        return six.s6_addr[12] == 127;
    }
    return IN6_IS_ADDR_LOOPBACK(&six);
}

in_port_t portOf(const sockaddr* address)
{
    return ntohs(address->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(address)->sin_port
                                               : reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
}

bool isDatagramSocket(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_DGRAM;
}

enum class Route { unchanged, toSntp, refused };

Route routeOf(int fd, const sockaddr* to)
{
    if (!g_routing.load(std::memory_order_acquire) || !to || (to->sa_family != AF_INET && to->sa_family != AF_INET6)) {
        return Route::unchanged;
    }
    if (portOf(to) == kSntpPort && isDatagramSocket(fd)) {
        return Route::toSntp;
    }
    return isLoopback(to) ? Route::unchanged : Route::refused;
}

// The development SNTP server in the address family of the socket.
socklen_t sntpAddress(sa_family_t family, sockaddr_storage& out)
{
    std::memset(&out, 0, sizeof out);
    if (family == AF_INET) {
        std::memcpy(&out, &g_sntp, sizeof g_sntp);
        return sizeof g_sntp;
    }
    auto* six = reinterpret_cast<sockaddr_in6*>(&out);
    six->sin6_family = AF_INET6;
    six->sin6_port = g_sntp.sin_port;
    six->sin6_addr.s6_addr[10] = 0xff;
    six->sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&six->sin6_addr.s6_addr[12], &g_sntp.sin_addr, 4);
    return sizeof(sockaddr_in6);
}

void reportRefused(const sockaddr* to)
{
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = to->sa_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(to)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(to)->sin6_addr);
    inet_ntop(to->sa_family, raw, text, sizeof text);
    const std::string key = std::string(text) + ':' + std::to_string(portOf(to));
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(key).second) {
        std::fprintf(stderr, "zarvo_dev_network: refused a packet to %s (outside this machine)\n", key.c_str());
    }
}

template <class F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool isNumericHost(const char* name)
{
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, name, buffer) == 1 || inet_pton(AF_INET6, name, buffer) == 1;
}

void installDevelopmentNetwork()
{
    const Settings& given = settings();
    if (!given.proxy.empty() && !given.ca.empty()) {
        const QString caFile = QString::fromStdString(given.ca);
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (ca.isEmpty()) {
            std::fprintf(stderr, "zarvo_dev_network: no certificate in %s\n", qPrintable(caFile));
        } else {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(ca);
            QSslConfiguration::setDefaultConfiguration(tls);
            const QString proxy = QString::fromStdString(given.proxy);
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.section(u':', 0, 0),
                                                             quint16(proxy.section(u':', 1, 1).toUInt())));
            std::fprintf(stderr, "zarvo_dev_network: proxy %s, test CA %s\n", given.proxy.c_str(), given.ca.c_str());
        }
    }
    if (!given.sntp.empty()) {
        const QString sntp = QString::fromStdString(given.sntp);
        const QByteArray host = sntp.section(u':', 0, 0).toLatin1();
        const uint port = sntp.section(u':', 1, 1).toUInt();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(in_port_t(port));
        if (port == 0 || port > 65535 || inet_pton(AF_INET, host.constData(), &address.sin_addr) != 1 ||
            !isLoopback(reinterpret_cast<const sockaddr*>(&address))) {
            std::fprintf(stderr, "zarvo_dev_network: ZARVO_DEV_SNTP must be 127.x.y.z:port, not %s\n",
                         given.sntp.c_str());
            return;
        }
        g_sntp = address;
        g_routing.store(true, std::memory_order_release);
        std::fprintf(stderr, "zarvo_dev_network: time from SNTP %s; nothing leaves this machine\n", given.sntp.c_str());
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDevelopmentNetwork)

// The socket calls a program reaches the network through, routed as above.
extern "C" {

int connect(int fd, const sockaddr* address, socklen_t length)
{
    static const auto next = real<int (*)(int, const sockaddr*, socklen_t)>("connect");
    switch (routeOf(fd, address)) {
    case Route::toSntp: {
        sockaddr_storage sntp;
        const socklen_t size = sntpAddress(address->sa_family, sntp);
        return next(fd, reinterpret_cast<const sockaddr*>(&sntp), size);
    }
    case Route::refused:
        reportRefused(address);
        errno = ENETUNREACH;
        return -1;
    case Route::unchanged:
        break;
    }
    return next(fd, address, length);
}

ssize_t sendto(int fd, const void* buffer, size_t size, int flags, const sockaddr* address, socklen_t length)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
    switch (routeOf(fd, address)) {
    case Route::toSntp: {
        sockaddr_storage sntp;
        const socklen_t sntpSize = sntpAddress(address->sa_family, sntp);
        return next(fd, buffer, size, flags, reinterpret_cast<const sockaddr*>(&sntp), sntpSize);
    }
    case Route::refused:
        reportRefused(address);
        errno = ENETUNREACH;
        return -1;
    case Route::unchanged:
        break;
    }
    return next(fd, buffer, size, flags, address, length);
}

ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    static const auto next = real<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    const auto* address = message ? static_cast<const sockaddr*>(message->msg_name) : nullptr;
    switch (routeOf(fd, address)) {
    case Route::toSntp: {
        sockaddr_storage sntp;
        msghdr routed = *message;
        routed.msg_namelen = sntpAddress(address->sa_family, sntp);
        routed.msg_name = &sntp;
        return next(fd, &routed, flags);
    }
    case Route::refused:
        reportRefused(address);
        errno = ENETUNREACH;
        return -1;
    case Route::unchanged:
        break;
    }
    return next(fd, message, flags);
}

// Names resolve to the loopback address without asking a name server.
int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** result)
{
    static const auto next = real<int (*)(const char*, const char*, const addrinfo*, addrinfo**)>("getaddrinfo");
    if (!g_routing.load(std::memory_order_acquire) || !name || isNumericHost(name) ||
        strcasecmp(name, "localhost") == 0) {
        return next(name, service, hints, result);
    }
    addrinfo numeric{};
    if (hints) {
        numeric = *hints;
    }
    const bool sixOnly = numeric.ai_family == AF_INET6;
    numeric.ai_family = sixOnly ? AF_INET6 : AF_INET;
    // Address-configuration filtering would drop loopback answers on a
    // machine with no other interface.
    numeric.ai_flags = (numeric.ai_flags | AI_NUMERICHOST) & ~AI_ADDRCONFIG;
    return next(sixOnly ? "::1" : "127.0.0.1", service, &numeric, result);
}

} // extern "C"
