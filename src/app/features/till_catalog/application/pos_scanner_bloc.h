#pragma once

#include "core/error/bilingual_text.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/till/domain/entities/catalog_entities.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class OrderEntry;
class WatchCatalogUseCase;

namespace PosScannerEvents {

// The till switched between its catalogue and scanner views, or a modal
// over it closed without a choice.
struct Opened {
    friend bool operator==(const Opened&, const Opened&) = default;
    [[nodiscard]] QString toString() const;
};
// A code as read, from the keyboard wedge or the camera's continuous mode.
// Stamped on the monotonic clock when made: a code queued behind a slow
// lookup is judged by when it came, not by when its turn came.
struct BarcodeReceived {
    QString barcode;
    qint64 arrivedMicros = clock().monotonicMicros();
    friend bool operator==(const BarcodeReceived& a, const BarcodeReceived& b) { return a.barcode == b.barcode; }
    [[nodiscard]] QString toString() const;
};
struct Dismissed {
    friend bool operator==(const Dismissed&, const Dismissed&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace PosScannerEvents

using PosScannerEvent = std::variant<PosScannerEvents::Opened, PosScannerEvents::BarcodeReceived, PosScannerEvents::Dismissed>;

namespace PosScannerStates {

struct Idle {
    friend bool operator==(const Idle&, const Idle&) = default;
    [[nodiscard]] QString toString() const;
};
struct Waiting {
    friend bool operator==(const Waiting&, const Waiting&) = default;
    [[nodiscard]] QString toString() const;
};
struct Searching {
    QString barcode;
    friend bool operator==(const Searching&, const Searching&) = default;
    [[nodiscard]] QString toString() const;
};
// The code's item, which the active tab took.
struct Found {
    PosItemEntity item;
    friend bool operator==(const Found&, const Found&) = default;
    [[nodiscard]] QString toString() const;
};
struct NotFound {
    QString barcode;
    friend bool operator==(const NotFound&, const NotFound&) = default;
    [[nodiscard]] QString toString() const;
};
// The lookup failed, or there was no order to add to; in both languages.
struct Error {
    BilingualText message;
    friend bool operator==(const Error&, const Error&) = default;
    [[nodiscard]] QString toString() const;
};
// Refused while the active tab is being paid; `attempt` counts every
// refusal since the start, so each one is a new state.
struct RejectedDuringPayment {
    QString barcode;
    int attempt = 0;
    friend bool operator==(const RejectedDuringPayment&, const RejectedDuringPayment&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace PosScannerStates

using PosScannerState = std::variant<PosScannerStates::Idle, PosScannerStates::Waiting, PosScannerStates::Searching,
                                     PosScannerStates::Found, PosScannerStates::NotFound, PosScannerStates::Error,
                                     PosScannerStates::RejectedDuringPayment>;

ZARVO_EXTERN_BLOC(PosScannerState, PosScannerEvent);

// Turns the till's scanned codes into items of the open sale: each code is
// cleaned, dropped during the cooldown of the code before it or as a quick
// repeat, refused while the active tab is being paid, looked up in the
// device's catalogue and added with quantity 1. One holder for the run:
// its cooldown, repeat record and refusal count outlive screens, sales and
// sign-ins. Both windows run on the monotonic clock.
class PosScannerBloc final : public Bloc<PosScannerState, PosScannerEvent> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCooldown{900};
    // Inclusive: the same code exactly this long after counts as a repeat.
    static constexpr std::chrono::milliseconds kRepeatWindow{700};

    // Made with makeHolder<PosScannerBloc>(…).
    PosScannerBloc(std::shared_ptr<OrderEntry> orders, std::shared_ptr<WatchCatalogUseCase> catalog);
    ~PosScannerBloc() override;

    // Control characters and spaces removed, then white space trimmed.
    [[nodiscard]] static QString normalizeBarcode(const QString& code);
    [[nodiscard]] static BilingualText noOrderText();

private:
    using E = Emitter<PosScannerState>;

    void onOpened(PosScannerEvents::Opened event, E& emit);
    HandlerTask onBarcodeReceived(PosScannerEvents::BarcodeReceived event, E& emit);
    void onDismissed(PosScannerEvents::Dismissed event, E& emit);

    // Refuses the code while the active tab is paid: the cooldown starts and
    // the count moves on.
    void refuse(const QString& code, qint64 arrivedMicros, E& emit);
    [[nodiscard]] bool isDuplicateScan(const QString& code, qint64 nowMicros);

    std::shared_ptr<OrderEntry> m_orders;
    std::shared_ptr<WatchCatalogUseCase> m_catalog;
    std::optional<qint64> m_cooldownEndMicros;
    std::optional<std::pair<QString, qint64>> m_lastScan;
    int m_refusals = 0;
};

} // namespace zarvo
