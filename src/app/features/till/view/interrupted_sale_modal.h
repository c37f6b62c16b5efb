#pragma once

// Shown at till start for a sale left with money on it (or a card charge
// whose outcome is unknown): what it holds, what is known of its cards
// while the till still asks the terminal, and one way out, "Resume sale",
// which hands the draft back to the till. It cannot be dismissed.

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/kit_label.h"
#include "core/error/bilingual_text.h"
#include "features/till/domain/entities/interrupted_sale.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {


// What the modal shows; the till owns it and changes it once its re-check
// of the unanswered card tenders is done.
class InterruptedSaleHolder : public QObject {
    Q_OBJECT
public:
    struct Value {
        bool checking = true;
        InterruptedSale sale;
        friend bool operator==(const Value&, const Value&) = default;
    };
    explicit InterruptedSaleHolder(Value value, QObject* parent = nullptr) : QObject(parent), m_value(std::move(value)) {}
    [[nodiscard]] const Value& value() const { return m_value; }
    void setValue(Value value)
    {
        if (value == m_value) {
            return;
        }
        m_value = std::move(value);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    Value m_value;
};

class InterruptedSaleBody : public QWidget {
    Q_OBJECT
public:
    using Resume = std::function<QCoro::Task<void>()>;
    InterruptedSaleBody(InterruptedSaleHolder* holder, Resume resume, QWidget* parent = nullptr);

    [[nodiscard]] static BilingualText statusLine(const InterruptedSaleHolder::Value& value);
    [[nodiscard]] static BilingualText footnote(const InterruptedSaleHolder::Value& value);

    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString footnoteText() const;
    // The labelled values as "label: value".
    [[nodiscard]] QStringList rows() const { return m_rows; }
    [[nodiscard]] AppActionButton* resumeButton() const { return m_resume; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    void rebuild();
    QCoro::Task<void> run();

    QPointer<InterruptedSaleHolder> m_holder;
    Resume m_resume_;
    bool m_busy = false;
    bool m_arabic = false;
    QStringList m_rows;
    QPointer<KitLabel> m_status;
    QPointer<KitLabel> m_footnote;
    QPointer<AppActionButton> m_resume;
    QWidget* m_content = nullptr;
};

struct InterruptedSaleModal {
    // Opens the modal over `context` and completes once it has closed. A
    // resume that throws closes it too: the failure is logged and flashed,
    // and the draft stays on disk for the next start.
    static QCoro::Task<void> show(QWidget* context, InterruptedSaleHolder* holder, InterruptedSaleBody::Resume resume);
};

} // namespace zarvo
