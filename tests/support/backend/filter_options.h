#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zarvo::devbackend {

// Option lists for server-described filter fields and the order
// configuration that describes them, on tenant hosts:
//
//   GET /api/filters/options/{source}?page=N&search=S
//     sources: "employees" (250 Arabic-named employees with phones),
//     "overlapping" (every page repeats the first one and says more exist),
//     "empty" (no items). 20 a page; English searched case-folded, Arabic
//     as typed. Answers `data` and `pagination`.
//   GET /api/location/order/config
//     filter fields of each kind, one of an unknown input type and one
//     malformed.
class FilterOptions {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    // None when the path is not one of these routes.
    [[nodiscard]] static std::optional<Answer> route(const QString& host, const QString& method, const QString& path,
                                                     const QString& query);
    static constexpr int kPerPage = 20;
    static constexpr int kEmployees = 250;
};

} // namespace zarvo::devbackend
