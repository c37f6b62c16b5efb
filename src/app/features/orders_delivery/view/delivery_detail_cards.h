#pragma once

// The cards inside the delivery detail sections: the customer's contact
// with WhatsApp and call buttons, the maps button, the payment state, the
// pickup and drop-off points, the item cards and the items disclosure.
// They send nothing to the state holder; links go to the system launcher.

#include "features/orders_delivery/view/delivery_view_support.h"

#include <QWidget>
#include <functional>

namespace zarvo {

class AppCollapseChevron;
class KitSizeTransition;

namespace delivery {

class CustomerContactCard : public QWidget {
    Q_OBJECT
public:
    CustomerContactCard(QString name, QString phone, bool isOnSite, QString reference, const DeliveryScreenDeps& deps,
                        QWidget* parent = nullptr);
    // The links the two buttons hand to the launcher.
    [[nodiscard]] QUrl callLink() const;
    [[nodiscard]] QUrl whatsappLink() const;
    [[nodiscard]] QWidget* whatsappButton() const { return m_whatsapp; }
    [[nodiscard]] QWidget* callButton() const { return m_call; }

private:
    QString m_name;
    QString m_phone;
    bool m_onSite;
    QString m_reference;
    DeliveryScreenDeps m_deps;
    QWidget* m_whatsapp = nullptr;
    QWidget* m_call = nullptr;
};

// Nothing (an empty box) without a usable location.
[[nodiscard]] QWidget* makeMapLinkButton(std::optional<double> latitude, std::optional<double> longitude,
                                         const QString& mapsHost);

// Nothing without a payment block. `onCollect`: the unpaid banner's link.
[[nodiscard]] QWidget* makeOrderPaymentCard(const QWidget* context, const OrderEntity& order, bool topInset,
                                            std::function<void()> onCollect);

struct PointsArgs {
    QString pickupName;
    QString pickupAddress;
    QString dropoffName;
    QString dropoffAddress;
    QWidget* pickupMap = nullptr;
    QWidget* dropoffMap = nullptr;
    Qt::Orientation axis = Qt::Horizontal;
    QString footnote;
};
[[nodiscard]] QWidget* makeDeliveryPoints(const QWidget* context, PointsArgs args);

[[nodiscard]] QWidget* makeDeliveryItemCards(const QWidget* context, const ItemList& items);

// "3 Order Items" that opens into the item cards.
class DeliveryItemsDisclosure : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryItemsDisclosure(ItemList items, QWidget* parent = nullptr);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void toggle();

private:
    ItemList m_items;
    bool m_expanded = false;
    AppCollapseChevron* m_chevron = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace delivery
} // namespace zarvo
