#pragma once

#include "features/till_sessions/domain/entities/close_session_data.h"
#include "features/till_sessions/domain/entities/x_report_data.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class AppSessionReader;

// Reads everything the X-report of a till session shows from this device's
// database (its completed orders, their lines, tenders and tax, its returns
// and refunds), with the cashier and terminal identity, and copies the
// control figures from the close sheet's current figures. Nothing is cached:
// every build reads again, one query after another.
class XReportDataBuilder {
public:
    // The tenant's logo by its address; none when it cannot be had.
    using LogoLoader = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

    XReportDataBuilder(std::shared_ptr<AppDatabase> database, std::shared_ptr<AppSessionReader> session,
                       LogoLoader logo = {});

    // "ar" gives Arabic labels, anything else English. A failed read ends
    // the build with its error; the two consistency checks only log.
    QCoro::Task<XReportData> build(QString languageCode, CloseSessionData figures) const;

    // A catalogue or category name that may be a JSON object of names per
    // language: that language's entry, else "en", else the text itself.
    [[nodiscard]] static QString displayName(const QString& stored, const QString& languageCode);

private:
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<AppSessionReader> m_session;
    LogoLoader m_logo;
};

} // namespace zarvo
