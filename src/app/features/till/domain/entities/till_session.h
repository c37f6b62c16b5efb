#pragma once

// The open till session, a draft to resume and the catalogue's download
// progress, as the till's pages read them. The till's data layer reads them
// from the store; the pages are handed them through their services.

#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/tender_entity.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// The open till session as the till's screens read it.
struct TillSession {
    qint64 id = 0;
    // JSON texts as the session stores them.
    std::optional<QString> cashierInfo;
    std::optional<QString> paymentConfig;
    std::optional<QString> crNumber;
    std::optional<QString> vatNumber;
    friend bool operator==(const TillSession&, const TillSession&) = default;
};

// What the payment pane reads of the open till session.
struct TillSessionConfig {
    qint64 sessionId = 0;
    // None when the session carries no till configuration.
    std::optional<PosConfigurationEntity> configuration;
    // Whether a card-terminal credential is on the session. The credential
    // itself never leaves the session row.
    bool terminalCredentialPresent = false;
};

// A draft order as the till resumes it.
struct DraftToResume {
    qint64 draftOrderId = 0;
    std::vector<PosCartLineEntity> cartLines;
    std::vector<TenderEntity> tenders;
};

// One dataset's progress in the catalogue's full download.
struct DatasetProgress {
    QString datasetName;
    std::optional<qint64> totalRecords;
    qint64 downloadedRecords = 0;
    bool isComplete = false;
    std::optional<QDateTime> updatedAt;
    friend bool operator==(const DatasetProgress&, const DatasetProgress&) = default;
};

} // namespace zarvo
