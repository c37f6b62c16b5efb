#pragma once

// What is known of an earlier credit note: its facts and, when this till
// stored its receipt, its lines, amounts and refunds with a way to print it
// again. Shown over the return flow; it does not follow later changes to
// the note, only the window's language.

#include "features/till_returns/application/pos_return_bloc.h"

#include <QWidget>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CreditNoteDetails : public QWidget {
    Q_OBJECT
public:
    // `print` is none without a stored receipt.
    CreditNoteDetails(EarlierCreditNote note, std::optional<ReceiptData> receipt, std::function<void()> print,
                      QWidget* parent = nullptr);
    // The facts shown, as "label: value".
    [[nodiscard]] QStringList facts() const { return m_facts; }

private:
    void build();

    EarlierCreditNote m_note;
    std::optional<ReceiptData> m_receipt;
    std::function<void()> m_print;
    QWidget* m_body = nullptr;
    QStringList m_facts;
    bool m_arabic = false;
};

// Opens the details over `context`; Print sends the reprint to `bloc`.
QCoro::Task<void> showCreditNote(QWidget* context, std::shared_ptr<PosReturnBloc> bloc, EarlierCreditNote note,
                                 std::optional<ReceiptData> receipt);

} // namespace zarvo
