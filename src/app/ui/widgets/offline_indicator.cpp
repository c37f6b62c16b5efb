#include "ui/widgets/offline_indicator.h"

#include "core/services/connectivity_state.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/kit_label.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zarvo {

OfflineIndicator::OfflineIndicator(ConnectivityState& state, QWidget* over) : QWidget(over), m_state(&state)
{
    setObjectName(QStringLiteral("OfflineIndicator"));
    // A sign, not a control: clicks reach the page under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    reword();
    over->installEventFilter(this);
    connect(&state, &ConnectivityState::changed, this, &OfflineIndicator::follow);
    watchScopes(this, [this](int) { reword(); });
    follow(state.isOnline());
}

QString OfflineIndicator::label(bool arabic) { return arabic ? QStringLiteral("غير متصل") : QStringLiteral("Offline"); }

QString OfflineIndicator::description(bool arabic)
{
    return arabic ? QStringLiteral("لا يوجد اتصال بالخادم") : QStringLiteral("No connection to the server");
}

QString OfflineIndicator::text() const { return label(isAr(this)); }

void OfflineIndicator::follow(bool online)
{
    setVisible(!online);
    if (!online) {
        place();
        raise();
    }
}

void OfflineIndicator::reword()
{
    const bool arabic = isAr(this);
    if (!m_pill) {
        m_pill = AppPill::tone({.label = label(arabic), .tone = AppPillTone::warning, .size = AppPillSize::sm,
                                .uppercase = false},
                               this);
        layout()->addWidget(m_pill);
    }
    // Re-worded in place: this runs while the scope change walks the
    // subtree, the pill included, so the pill must not go.
    m_pill->labelWidget()->setText(label(arabic));
    m_pill->setAccessibleName(label(arabic));
    m_pill->setAccessibleDescription(description(arabic));
    m_pill->setToolTip(description(arabic));
    setAccessibleName(label(arabic));
    setAccessibleDescription(description(arabic));
    adjustSize();
    place();
}

void OfflineIndicator::place()
{
    QWidget* over = parentWidget();
    if (!over) {
        return;
    }
    const QSize size = sizeHint();
    // Centred, so it reads the same in both directions.
    setGeometry((over->width() - size.width()) / 2, kTopGap, size.width(), size.height());
}

bool OfflineIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // A page put in later stays under the sign.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
