/*
 * Shows the current date beside a calendar icon and keeps it current past midnight. takeNow()
 * reads the clock into m_date and retext() writes it out; a timer set for the next midnight
 * repeats this and sets its successor. A theme or language change calls only retext(), so the
 * stored date is worded and coloured again without reading the clock.
 */
#include "features/landing/view/live_date_label.h"

#include "core/helpers/clock.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

StrokeIcon calendarGlyph()
{
    return StrokeIcon{.name = QStringLiteral("calendar"),
                      .paths = {},
                      .pathData = {QStringLiteral("M5 6h14v14H5z"), QStringLiteral("M5 10h14"), QStringLiteral("M9 4v4"),
                                   QStringLiteral("M15 4v4")}};
}

} // namespace

LiveDateLabel::LiveDateLabel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveDateLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The icon has no valid colour until retext() sets one, by way of takeNow() below.
    m_icon = new StrokeIconWidget(calendarGlyph(), 16, QColor());
    row->addWidget(m_icon);
    m_label = new KitLabel(QString(), TextRole::bodyMedium);
    m_label->setObjectName(QStringLiteral("liveDate"));
    row->addWidget(m_label);
    row->addStretch(1);
    takeNow();
    scheduleRollover();
    watchScopes(this, [this](int) { retext(); });
}

LiveDateLabel::~LiveDateLabel()
{
    if (m_rollover) {
        m_rollover->cancel();
    }
}

QDateTime LiveDateLabel::nextMidnight(const QDateTime& now)
{
    // A day past the month's end rolls into the next month.
    return QDateTime(now.date().addDays(1), QTime(0, 0));
}

QString LiveDateLabel::text() const { return m_label->fullText(); }

void LiveDateLabel::takeNow()
{
    m_date = clock().now();
    retext();
}

void LiveDateLabel::retext()
{
    m_label->setText(localizedDate(this, m_date, {QStringLiteral("DD"), QStringLiteral(", "), QStringLiteral("d"),
                                                  QStringLiteral(" "), QStringLiteral("MM"), QStringLiteral(" "),
                                                  QStringLiteral("yyyy")}));
    m_icon->setColor(colorScheme(this).onSurfaceVariantOr());
}

void LiveDateLabel::scheduleRollover()
{
    if (m_rollover) {
        m_rollover->cancel();
    }
    const QDateTime now = clock().now();
    // Measured afresh each time: at 23:59:30 the wait is 30000 ms. Should the timer fire a little
    // early, the old date stays and the next round waits out the remainder. The floor of 0 rules
    // out a negative wait.
    const qint64 wait = std::max<qint64>(0, now.msecsTo(nextMidnight(now)));
    // The timer dies with the label; a label under another page still turns.
    m_rollover = clock().schedule(std::chrono::milliseconds(wait), false, this, [this] {
        takeNow();
        scheduleRollover();
    });
}

} // namespace zarvo
