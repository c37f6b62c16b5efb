/*
 * Turns failed requests into the desk's failure kinds and gives the feed's card variants one way
 * to be read. The accessors visit whichever card type is held, and both itemWithId and toString
 * build on idOf.
 */
#include "features/employee_scanner/application/employee_scanner_state.h"

#include "core/error/rest_client_exception.h"

namespace zarvo {

QString nameOf(ScanFailureKind kind)
{
    switch (kind) {
    case ScanFailureKind::unrecognized: return QStringLiteral("unrecognized");
    case ScanFailureKind::notFound: return QStringLiteral("notFound");
    case ScanFailureKind::integrity: return QStringLiteral("integrity");
    case ScanFailureKind::permission: return QStringLiteral("permission");
    case ScanFailureKind::network: return QStringLiteral("network");
    case ScanFailureKind::unsupportedVersion: return QStringLiteral("unsupportedVersion");
    case ScanFailureKind::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new kind is not handled.
    return QStringLiteral("unknown");
}

ScanFailureKind scanFailureKindOf(const RestClientException& exception)
{
    const std::optional<int> status = exception.statusCode();
    if (dynamic_cast<const ConnectionException*>(&exception) && !status) {
        return ScanFailureKind::network;
    }
    // A missing status becomes 0 and falls to unknown, which is where an exception that is not a
    // ConnectionException and has no status ends up.
    switch (status.value_or(0)) {
    case 401:
    case 403: return ScanFailureKind::permission;
    case 404: return ScanFailureKind::notFound;
    case 409: return ScanFailureKind::integrity;
    case 422: return ScanFailureKind::unrecognized;
    default: return ScanFailureKind::unknown;
    }
}

int idOf(const ScanFeedItem& item)
{
    // Compiles only while every card type has an id member of the same type; a new card type needs
    // one too.
    return std::visit([](const auto& one) { return one.id; }, item);
}

const ScannerResult& resultOf(const ScanFeedItem& item)
{
    // The spelled-out return type matters: a deduced one would copy the result, and the function
    // would return a reference to a temporary.
    return std::visit([](const auto& one) -> const ScannerResult& { return one.result; }, item);
}

const QDateTime& atOf(const ScanFeedItem& item)
{
    return std::visit([](const auto& one) -> const QDateTime& { return one.at; }, item);
}

// Gives a pointer into feed, or null when no card has the id. It is valid only until the feed
// changes or this state is destroyed, so don't keep it.
const ScanFeedItem* EmployeeScannerState::itemWithId(int id) const
{
    for (const ScanFeedItem& item : feed) {
        if (idOf(item) == id) {
            return &item;
        }
    }
    return nullptr;
}

QString EmployeeScannerState::toString() const
{
    QString flowText = std::visit(
        [](const auto& f) -> QString {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, ScanFlows::Idle>) {
                return QStringLiteral("idle");
            } else if constexpr (std::is_same_v<F, ScanFlows::Ready>) {
                return QStringLiteral("ready");
            } else if constexpr (std::is_same_v<F, ScanFlows::Resolving>) {
                return QStringLiteral("resolving(#%1)").arg(f.feedId);
            } else {
                // Takes the one flow left, Failed; a flow added to the variant needs its own
                // branch above.
                return QStringLiteral("failed(%1)").arg(nameOf(f.kind));
            }
        },
        flow);
    QStringList items;
    for (const ScanFeedItem& item : feed) {
        const char* kind = std::holds_alternative<ScanFeedItems::Loading>(item)   ? "loading"
                           : std::holds_alternative<ScanFeedItems::Success>(item) ? "success"
                                                                                  : "error";
        // A loading card 7 above a successful card 6 is listed as "loading#7, success#6".
        items << QStringLiteral("%1#%2").arg(QLatin1String(kind)).arg(idOf(item));
    }
    return QStringLiteral("EmployeeScannerState(flow: %1, feed: [%2], continuous: %3, paused: %4, surface: %5)")
        .arg(flowText, items.join(QStringLiteral(", ")), continuous ? QStringLiteral("true") : QStringLiteral("false"),
             paused ? QStringLiteral("true") : QStringLiteral("false"), textForm(surface));
}

} // namespace zarvo
