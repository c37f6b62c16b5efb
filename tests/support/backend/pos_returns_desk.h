#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace zarvo::devbackend {

class BackendStore;

// The back-end's side of returns at the till: the sale a return starts from,
// by order uuid and by the invoice hash of its receipt QR, with its invoice,
// payments and the credit notes every till pushed against it, the invoice's
// figures reduced by them. Sales come from the tills' order pushes (and the
// demo seeds); a credit note push that would give back more than is left is
// refused (422).
//
// Only a till session's token may look a sale up (else 403); a tenant can
// have accounting off (422). Kept in the back-end's SQLite data.
class PosReturnsDesk {
public:
    struct Routes {
        QString orderPrefix = QStringLiteral("/api/pos/orders/");
        QString byInvoiceHash = QStringLiteral("/api/pos/order/by/invoice/hash");
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    PosReturnsDesk(BackendStore& store, Routes routes);

    // The answer of a returns route; none for another path. `rawPath` is the
    // path as sent (percent-encoded), `query` the raw query.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& rawPath,
                                              const QString& query, const QString& bearer);

    // A till session opened on a location device: its token, which the
    // lookups and the pushes made under it carry.
    [[nodiscard]] QString openSession(const QString& tenant, qint64 locationDeviceId, qint64 cashierId = 1);
    void closeSession(const QString& token);
    // A till session the session desk opened (its own token, of the
    // "session" kind): the lookups and pushes under it are this till's.
    void adoptSession(const QString& tenant, const QString& token, qint64 locationDeviceId);
    void setAccounting(const QString& tenant, bool on);

    // ---- what the order and credit-note pushes tell the desk ----

    // Set while a push under `bearer` is answered, so the sale it stores
    // knows the device it was made on.
    void setPusher(const QString& bearer) { m_pusher = bearer; }
    // A pushed order (its payload item): a sale, with an invoice when it
    // carries an e-invoicing block; `accepted` when the authority's
    // acknowledgement took it.
    void orderPushed(const QString& tenant, const nlohmann::json& item, bool accepted);
    // Before a credit note is kept: a refusal when it gives back more than
    // its sale has left; none to keep it (an unknown invoice is kept).
    [[nodiscard]] std::optional<Answer> admitCreditNote(const QString& tenant, const nlohmann::json& item) const;
    void creditNotePushed(const QString& tenant, const nlohmann::json& item, bool accepted);

    // ---- data ----

    // A sale of the lookup's shape: "order" (uuid, reference_number,
    // created_at, total_price, location_device_id, customer, payments) and,
    // when signed, "invoice" (invoice_uuid, invoice_number, invoice_hash,
    // document_type, creditable_at_till, zatca_status, lines with
    // line_number, description, quantity, unit_price, tax_rate,
    // total_amount …).
    void putSale(const QString& tenant, const nlohmann::json& sale);
    // A credit note against an invoice: invoice_uuid, invoice_number,
    // issued_at, zatca_status, total_amount, lines (original_line_number,
    // quantity).
    void putCreditNote(const QString& tenant, const nlohmann::json& note);
    // The credit notes kept against an invoice, oldest first.
    [[nodiscard]] std::vector<nlohmann::json> creditNotesOf(const QString& tenant, const QString& invoiceUuid) const;
    // The demo sales a development run returns (see the README).
    void seedDemo();

    // The lookup's answer for a sale, as the routes give it.
    [[nodiscard]] nlohmann::json responseOf(const QString& tenant, const nlohmann::json& sale) const;

private:
    [[nodiscard]] std::optional<nlohmann::json> saleWhere(const QString& tenant, const char* column,
                                                          const QString& value) const;
    void exec(const char* sql) const;

    BackendStore& m_store;
    sqlite3* m_db;
    Routes m_routes;
    QString m_pusher;
};

} // namespace zarvo::devbackend
