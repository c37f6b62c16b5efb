#pragma once

// The entry control of the till's order history: "Return a sale", enabled
// only while the till has an open session (asked each time it is made). A
// tap opens the return without an order number.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitTapTarget;

class PosReturnSaleButton : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::function<void(QWidget* context, std::optional<QString> orderNumber)> showReturn;
        std::function<bool()> hasSession;
        bool appBar = false;
    };
    explicit PosReturnSaleButton(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitTapTarget* button() const { return m_button; }

private:
    Args m_args;
    KitTapTarget* m_button = nullptr;
};

} // namespace zarvo
