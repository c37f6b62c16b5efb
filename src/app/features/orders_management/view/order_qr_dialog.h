#pragma once

// An order's pickup code in a dialog: the QR code drivers and customers scan
// to confirm a pickup, large enough to read from the screen, and the way to
// the order's waybill when it has one; and the same code as a card of the
// order's detail.

#include "core/pdf/pdf_qr.h"
#include "features/orders_management/view/order_action_controls.h"

#include <QWidget>
#include <optional>

namespace zarvo {

class ModalRoute;

// What the dialog shows: the code's text and the document link, if any.
struct OrderQrPair {
    QString text;
    std::optional<QString> documentLink;
    bool operator==(const OrderQrPair&) const = default;
};
// None for an order without QR data.
[[nodiscard]] std::optional<OrderQrPair> orderQrOf(const OrderEntity& order);

// A QR code drawn on a white ground with a quiet zone, black square modules,
// at a fixed side. Codes stay left to right whatever the language.
class OrderQrCode final : public QWidget {
    Q_OBJECT
public:
    OrderQrCode(QByteArray data, int side, int quietZone, QrCorrection correction, QWidget* parent = nullptr);
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    [[nodiscard]] bool fits() const { return m_fits; }
    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_data;
    int m_side;
    int m_quietZone;
    QrCorrection m_correction;
    bool m_fits;
};

class OrderQrDialog {
public:
    static constexpr int kSide = 240;
    static constexpr int kQuietZone = 12;
    static constexpr double kMaxWidth = 360;

    // The dialog's body: the code, and "view Invoice" when there is a link.
    [[nodiscard]] static QWidget* content(QWidget* context, const OrdersViewContext& view, const OrderRef& order,
                                          const OrderQrPair& pair);
    // Opens it over `context`, titled with the order's reference.
    static ModalRoute* open(QWidget* context, const OrdersViewContext& view, const OrderRef& order, OrderQrPair pair);
};

// The detail's pickup card: the code of the order's QR data at the start of
// a left-to-right row, the reference, the scanning hint and, with a document
// link, the way to the invoice (main order) or waybill (sub-order). None for
// an order without QR data.
class OrderPickupQrSection {
public:
    static constexpr int kSide = 104;
    [[nodiscard]] static QWidget* create(QWidget* context, const OrdersViewContext& view, const OrderRef& order);
};

} // namespace zarvo
