#pragma once

// The pieces the collection pane shows: the frame every step view shares,
// the summary row of one tender, and the progress dots of the narrow form.

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/tender_entity.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace zarvo {

class KitLabel;

// One step: label, visual, title, amount, subtitle, buttons, footer.
class CollectionStepFrame : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // "cash", "cardWaiting", "checking", "cardApproved", "error".
        QString kind;
        QString stepLabel;
        std::optional<Halalas> amount{};
        QWidget* visual = nullptr;
        QString title;
        QColor titleColor{};
        QString subtitle{};
        QColor subtitleColor{};
        QList<QWidget*> actions{};
        QWidget* footer = nullptr;
        bool compact = false;
    };
    explicit CollectionStepFrame(Args args, QWidget* parent = nullptr);

    [[nodiscard]] const QString& kind() const { return m_args.kind; }
    [[nodiscard]] const QString& title() const { return m_args.title; }
    [[nodiscard]] const QString& subtitle() const { return m_args.subtitle; }
    [[nodiscard]] QColor titleColor() const { return m_args.titleColor; }
    [[nodiscard]] const QList<QWidget*>& actions() const { return m_args.actions; }

private:
    Args m_args;
};

enum class CollectionRowStatus { done, current, toCome };

// The summary row of one tender.
class CollectionTenderStep : public QWidget {
    Q_OBJECT
public:
    CollectionTenderStep(const TenderEntity& tender, CollectionRowStatus status, QString subtitle,
                         QWidget* parent = nullptr);
    [[nodiscard]] CollectionRowStatus status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CollectionRowStatus m_status;
};

// n dots joined by lines: done ones ticked, the current one numbered and lit.
class ProgressDotsRow : public QWidget {
    Q_OBJECT
public:
    ProgressDotsRow(int count, int index, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_index;
};

} // namespace zarvo
