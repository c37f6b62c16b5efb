#pragma once

#include "features/till/domain/receipt_data.h"

#include <QWidget>
#include <memory>

namespace zarvo {

class ReceiptLayout;

// The receipt as the roll prints it, on screen: 384 pixels wide and as tall
// as its content, black on white in every theme. A credit note's own texts
// follow the language around it; a sale receipt is bilingual.
class ReceiptPrintWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPrintWidget(ReceiptData receipt, QWidget* parent = nullptr);
    ~ReceiptPrintWidget() override;

    [[nodiscard]] const ReceiptData& receipt() const { return m_receipt; }
    [[nodiscard]] QSize sizeHint() const override;
    // What it prints, in order.
    [[nodiscard]] QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    ReceiptData m_receipt;
    std::unique_ptr<ReceiptLayout> m_layout;
};

} // namespace zarvo
