#include "features/landing/view/personal_hero_header.h"

#include "core/helpers/outside_text.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

QString PersonalHeroHeader::welcomeText(const QWidget* context, const QString& tenantName)
{
    // The wave follows the name directly; the name is isolated so a Latin
    // name keeps its order inside the Arabic sentence.
    return bilingualText(context, "Welcome to", "مرحبًا بك في") + QLatin1Char(' ') + isolated(tenantName)
        + QStringLiteral("👋");
}

PersonalHeroHeader::PersonalHeroHeader(const QString& tenantName, const PersonalHeaderChrome& chrome, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PersonalHeroHeader"));
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("personalHeroWelcome"));
    // The welcome stands on the coloured ground in either theme: its texts
    // take the dark theme's light ink.
    DarkThemeScope::install(m_row);
    auto* column = new QVBoxLayout(m_row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_welcome = new KitLabel(welcomeText(this, tenantName), TextRole::headlineSmall, [](const QWidget*) { return QColor(Qt::white); }, m_row);
    m_welcome->setObjectName(QStringLiteral("personalWelcome"));
    m_welcome->setWeight(700);
    m_welcome->setElided(true);
    column->addWidget(m_welcome, 0, Qt::AlignLeading);
    if (chrome.dateLabel) {
        m_date = chrome.dateLabel(m_row);
        column->addWidget(m_date, 0, Qt::AlignLeading);
    }
    column->addStretch(1);
    m_ground = chrome.glassy ? chrome.glassy(nullptr, this) : new QWidget(this);
    m_ground->setParent(this);
    m_row->raise();
}

void PersonalHeroHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Clipped to the height it is drawn at: the content row keeps its place
    // under the band and is cut as the header shrinks.
    m_ground->setGeometry(rect());
    const int rowHeight = std::max(0, height() - kContentTop - kContentBottom);
    m_row->setGeometry(kContentSide, kContentTop, std::max(0, width() - 2 * kContentSide),
                       std::max(rowHeight, m_row->sizeHint().height()));
}

} // namespace zarvo
