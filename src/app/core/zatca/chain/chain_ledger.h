#pragma once

#include "core/zatca/chain_position.h"
#include "core/zatca/zatca_errors.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Database;
class SqlExecutor;
struct ZatcaUnit;

// A signed document as the ledger stores and returns it.
struct SignedDocument {
    ChainPosition position;
    QString documentType; // "simplified_invoice" or "credit_note"
    QString invoiceHash; // Base64
    QString signature; // Base64
    QString qrTlvBase64;
    QString signedXmlBase64; // the signed text's UTF-8 bytes, Base64
    QDateTime issuedAtUtc;
    QString certificateFingerprint;
    std::optional<QString> orderUuid;

    bool operator==(const SignedDocument&) const = default;
};

inline constexpr auto kSimplifiedInvoiceType = "simplified_invoice";
inline constexpr auto kCreditNoteType = "credit_note";

class ChainLedgerException : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
    // "ChainLedgerException: <message>"
    [[nodiscard]] QString toString() const { return QStringLiteral("ChainLedgerException: ") + message(); }
};

// The unit's invoice counter and hash chain. Every operation takes what it
// runs on: the database, or the transaction of a caller, in which case its
// own transaction is a savepoint inside it.
class ChainLedger {
public:
    virtual ~ChainLedger() = default;

    // The next position of the unit's chain. Reads only, apart from binding
    // or opening a series for a new certificate; the counter moves on commit.
    virtual QCoro::Task<ChainPosition> allocate(SqlExecutor& on, QString documentType, QString unitKey) = 0;
    // Stores the document exactly at its position and moves the counter, or
    // throws ChainLedgerException having written nothing.
    virtual QCoro::Task<void> commit(SqlExecutor& on, SignedDocument document) = 0;
    virtual QCoro::Task<std::optional<SignedDocument>> documentForOrder(SqlExecutor& on, QString orderUuid) = 0;
    virtual QCoro::Task<void> recordAck(SqlExecutor& on, std::optional<bool> accepted, std::optional<QString> code,
                                        QString invoiceUuid, std::optional<QString> message,
                                        std::optional<qint64> nextIcvExpected,
                                        std::optional<QString> reportingStatus, std::optional<bool> retryable) = 0;
    virtual QCoro::Task<void> recordUnanswered(SqlExecutor& on, QString invoiceUuid) = 0;
    virtual QCoro::Task<bool> isAccepted(SqlExecutor& on, QString invoiceUuid) = 0;
};

// The ledger over the zatca_egs, zatca_documents and zatca_document_acks
// tables. Stateless.
class DatabaseChainLedger final : public ChainLedger {
public:
    explicit DatabaseChainLedger(Database& database) : m_database(database) {}

    QCoro::Task<ChainPosition> allocate(SqlExecutor& on, QString documentType, QString unitKey) override;
    QCoro::Task<void> commit(SqlExecutor& on, SignedDocument document) override;
    QCoro::Task<std::optional<SignedDocument>> documentForOrder(SqlExecutor& on, QString orderUuid) override;
    QCoro::Task<void> recordAck(SqlExecutor& on, std::optional<bool> accepted, std::optional<QString> code,
                                QString invoiceUuid, std::optional<QString> message,
                                std::optional<qint64> nextIcvExpected, std::optional<QString> reportingStatus,
                                std::optional<bool> retryable) override;
    QCoro::Task<void> recordUnanswered(SqlExecutor& on, QString invoiceUuid) override;
    QCoro::Task<bool> isAccepted(SqlExecutor& on, QString invoiceUuid) override;

    // The same on the ledger's own database.
    QCoro::Task<ChainPosition> allocate(QString documentType, QString unitKey);
    QCoro::Task<void> commit(SignedDocument document);
    QCoro::Task<std::optional<SignedDocument>> documentForOrder(QString orderUuid);
    QCoro::Task<bool> isAccepted(QString invoiceUuid);

    // The prefix of a document type in a unit's prefixes text, or none when
    // the text is missing, not a JSON object, or has no non-empty text there.
    [[nodiscard]] static std::optional<QString> prefixFor(const std::optional<QString>& prefixesJson,
                                                          const QString& documentType);

private:
    Database& m_database;
};

} // namespace zarvo
