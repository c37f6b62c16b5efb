/*
 * Serves made-up locations and devices from two lists built once in the constructor. The two list
 * calls share pageOf(), which cuts out a page and makes the link to the next one; the caller hands
 * that link back to move on. Setting, renaming and deleting always fail, so the lists never change
 * after construction.
 */
#pragma once

// A tenant's locations and a location's devices held in memory, answered in
// pages of 15 as the back-end pages them: for the gallery's setup pages and
// the setup's benchmarks, which draw and measure the screens without a
// back-end. The tests bind against the development back-end instead.

#include "core/error/rest_client_exception.h"
#include "features/location/domain/location_repository.h"

#include <QUrlQuery>

namespace zarvo::test {

class FixedLocations final : public LocationRepository {
public:
    // `locations` branches, the first "Main branch"; `devices` at each.
    FixedLocations(int locations, int devices)
    {
        for (int i = 0; i < locations; ++i) {
            SelectLocationEntity location;
            // Ids run from 11 while names count from 1: the second location has id 12 and is
            // "Branch 2".
            location.id = 11 + i;
            location.name = i == 0 ? std::map<QString, QString>{{QStringLiteral("en"), QStringLiteral("Main branch")},
                                                                 {QStringLiteral("ar"), QStringLiteral("الفرع الرئيسي")}}
                                   : std::map<QString, QString>{
                                         {QStringLiteral("en"), QStringLiteral("Branch %1").arg(i + 1)},
                                         {QStringLiteral("ar"), QStringLiteral("الفرع %1").arg(i + 1)}};
            // Every third location has no code, so both cases turn up: indexes 0 and 1 get BR-100
            // and BR-101, index 2 gets none.
            if (i % 3 != 2) {
                location.code = QStringLiteral("BR-%1").arg(100 + i);
            }
            m_locations.push_back(std::move(location));
        }
        for (int i = 0; i < devices; ++i) {
            Device device;
            device.id = 200 + i;
            device.deviceId = QStringLiteral("dev-%1").arg(i);
            // The first two devices are "Counter 2" and "Counter 3"; from the third on they are
            // "Till 12", "Till 13" and so on.
            device.deviceName = i < 2 ? QStringLiteral("Counter %1").arg(i + 2) : QStringLiteral("Till %1").arg(i + 10);
            m_devices.push_back(std::move(device));
        }
    }

    // Every call fails as an unreachable back-end would.
    bool offline = false;

    // The text argument is ignored, so the list is never filtered.
    QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest page, QString) override
    {
        if (offline) {
            co_return unreachable();
        }
        co_return pageOf(m_locations, page, QStringLiteral("location/list"));
    }
    // The location id is ignored too: each location shows the same devices.
    QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest page, std::optional<QString>, qint64,
                                                               QString) override
    {
        if (offline) {
            co_return unreachable();
        }
        co_return pageOf(m_devices, page, QStringLiteral("location/devices"));
    }
    QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams) override
    {
        co_return ApiResponse::fromJson(Json{{"status", "SUCCESS"}});
    }
    // This and the two calls below fail whatever `offline` says.
    QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams) override { co_return unreachable(); }
    QCoro::Task<Result<RenameDeviceResponse>> renameDevice(RenameDeviceParams) override { co_return unreachable(); }
    QCoro::Task<Result<ApiResponse>> deleteDeviceLocation(DeleteDeviceLocationParams) override
    {
        co_return unreachable();
    }

private:
    static Failure unreachable()
    {
        return Failure::fromException(ConnectionException(
            {QStringLiteral("Unable to connect to the server"), QStringLiteral("تعذر الاتصال بالخادم")}, std::nullopt,
            QStringLiteral("held offline")));
    }
    template <class T>
    static Paginated<T> pageOf(const std::vector<T>& all, const PageRequest& request, const QString& route)
    {
        constexpr int kPer = 15;
        int number = 1;
        if (request.nextPageUrl) {
            // A link with a missing or unreadable page number converts to 0 and is raised to 1,
            // which keeps the subtraction below from going negative.
            number = std::max(1, QUrlQuery(QUrl(*request.nextPageUrl)).queryItemValue(QStringLiteral("page")).toInt());
        }
        // Both ends are clamped to the list, so a page past the end is empty. With 32 entries,
        // page 3 starts at 30 and ends at 32.
        const size_t first = std::min(all.size(), size_t(number - 1) * kPer);
        const size_t last = std::min(all.size(), first + kPer);
        Paginated<T> page;
        page.items.assign(all.begin() + qsizetype(first), all.begin() + qsizetype(last));
        std::optional<QString> next;
        // A link is given only while entries remain: with exactly 30, page 2 ends at 30 and has
        // none, so no empty page follows.
        if (last < all.size()) {
            next = QStringLiteral("https://demo.zarvodesk.sa/api/") + route + QStringLiteral("?page=")
                   + QString::number(number + 1);
        }
        // The count passed is that of the whole list, not of this page.
        page.meta = PageMeta::url(std::move(next), int(all.size()));
        return page;
    }

    std::vector<SelectLocationEntity> m_locations;
    std::vector<Device> m_devices;
};

} // namespace zarvo::test
