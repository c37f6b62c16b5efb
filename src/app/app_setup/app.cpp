#include "app_setup/app.h"

#include <QBoxLayout>
#include <QLabel>

namespace zarvo {

App::App(CompositionResult composition, QWidget* parent) : QWidget(parent), m_composition(std::move(composition))
{
    setObjectName(QStringLiteral("App"));
    // Home placeholder until the router and the landing page take over.
    auto* title = new QLabel(QStringLiteral("Zarvo Desk"));
    title->setObjectName(QStringLiteral("homeTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    title->setFont(font);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(title, 0, Qt::AlignCenter);
    column->addStretch(1);
}

} // namespace zarvo
