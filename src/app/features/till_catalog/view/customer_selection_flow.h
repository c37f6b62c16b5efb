#pragma once

// How a sale gets its customer: a two-page modal. On the first page the
// cashier types or picks a phone number; when no customer has it, the
// second page makes one with the customer form. The chosen customer goes to
// the active tab; the scanner is told `dismissed` while the modal opens and
// `opened` when it closes without a choice.

#include "features/till_catalog/domain/customer_phone.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till_catalog/view/customer_form.h"
#include "features/till_catalog/view/till_catalog_services.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppLineTile;
template <class T>
class AppSearchField;

// What the first page's "Continue" hands the flow: answers true when done
// (the modal closes), false when nobody has the number (on to the second
// page).
using PosSelectCustomerContinue =
    std::function<QCoro::Task<bool>(QString phoneNumber, std::optional<PosCustomerEntity> picked)>;

class PosSelectCustomerPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        PosCustomerList customers;
        QPointer<SharedText> phone;
        bool tabHasCustomer = false;
        PosSelectCustomerContinue onContinue;
        std::function<void()> onClear;
        std::function<void()> onClose;
        // The live search's back-end answer; failures are logged and the
        // local rows stay.
        std::function<QCoro::Task<std::vector<PosCustomerEntity>>(QString)> searchRemote;
    };
    explicit PosSelectCustomerPage(Args args, QWidget* parent = nullptr);

    [[nodiscard]] AppSearchField<PosCustomerEntity>* field() const { return m_field; }
    [[nodiscard]] const std::optional<PosCustomerEntity>& picked() const { return m_picked; }
    [[nodiscard]] AppActionButton* continueButton() const { return m_continue; }
    [[nodiscard]] AppActionButton* unselectButton() const { return m_unselect; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // The first six customers whose phone key holds the field's.
    [[nodiscard]] std::vector<PosCustomerEntity> localMatches(const QString& text) const;
    void pick(const PosCustomerEntity& customer);
    void unpick();
    void pressContinue();
    void pressClear();

private:
    void refresh();

    Args m_args;
    std::optional<PosCustomerEntity> m_picked;
    bool m_busy = false;
    bool m_writing = false;
    AppSearchField<PosCustomerEntity>* m_field = nullptr;
    QPointer<AppLineTile> m_tile;
    QVBoxLayout* m_tileSlot = nullptr;
    AppActionButton* m_continue = nullptr;
    AppActionButton* m_unselect = nullptr;
};

class PosCustomerSelectionFlow {
public:
    static constexpr std::chrono::milliseconds kLookupWait{400};
    static constexpr std::chrono::seconds kCreateGuard{30};

    // Runs the flow over `context` for the active tab; ends when the modal
    // has closed.
    static QCoro::Task<void> onSelectCustomerTap(QWidget* context, TillCatalogServices services);

    // The phone text both pages share, kept for the run.
    [[nodiscard]] static SharedText& phone();
};

} // namespace zarvo
