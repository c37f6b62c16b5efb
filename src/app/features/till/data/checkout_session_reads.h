#pragma once

// What the till's pages read of the store: the open session, a draft to
// resume, the catalogue's download progress, and the cash confirmation on a
// draft's tender row. The till's page factories hand these to the pages as
// plain calls, so a page never reaches the database itself.

#include "features/till/domain/entities/till_session.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
struct DatasetSyncProgressData;
struct PosSession;

// The open session as the payment pane sees it; none when no session is
// open. A configuration that does not decode leaves both tiles on; the
// session is open all the same.
[[nodiscard]] QCoro::Task<std::optional<TillSessionConfig>> readOpenSessionConfig(std::shared_ptr<AppDatabase> database);

// The cash confirmation on the draft's tender row: rows changed.
[[nodiscard]] QCoro::Task<int> recordTenderOutcome(std::shared_ptr<AppDatabase> database, QString intentId, QString status);

// The session row as the till's screens read it.
[[nodiscard]] std::optional<TillSession> tillSessionOf(const std::optional<PosSession>& row);

// Whether the device has an open till session.
[[nodiscard]] QCoro::Task<bool> hasOpenTillSession(std::shared_ptr<AppDatabase> database);

// The draft's lines and tenders; none when the draft is gone.
[[nodiscard]] QCoro::Task<std::optional<DraftToResume>> draftToResume(std::shared_ptr<AppDatabase> database, qint64 draftId);

[[nodiscard]] std::vector<DatasetProgress> datasetProgressOf(const std::vector<DatasetSyncProgressData>& rows);

} // namespace zarvo
