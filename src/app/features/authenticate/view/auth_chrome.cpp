/*
 * Builds the shared look of the sign-in pages: a card that paints its own background, a header row
 * with logo and toggles, and a two-tone welcome text. Language and width are read while the
 * widgets are constructed, and the layouts take ownership of the children added to them.
 */
#include "features/authenticate/view/auth_chrome.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/app_settings_toggles.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

AuthCard::AuthCard(QWidget* parent) : QWidget(parent) {}

void AuthCard::setFlat(bool flat)
{
    m_flat = flat;
    // The flag is read in paintEvent, so a repaint has to be requested for the change to show.
    update();
}

void AuthCard::paintEvent(QPaintEvent*)
{
    if (m_flat) {
        // Painting nothing lets whatever lies behind the card show through.
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 28, 28);
    painter.fillPath(path, isDark(this) ? colorScheme(this).surface : QColor(Qt::white));
}

AuthHeader::AuthHeader(bool showThemeToggle, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* logo = new TenantLogo({.logoUrl = {}, .size = 40, .radius = 0});
    logo->setObjectName(QStringLiteral("authLogo"));
    row->addWidget(logo);
    row->addStretch(1);
    // Worked out once, here in the constructor, and given to both toggles: a width of 919 is
    // compact, 920 is not.
    const bool compact = deviceSizeWidth(this) < 920;
    if (showThemeToggle) {
        row->addWidget(new AppThemeToggle(compact));
        row->addSpacing(8);
    }
    row->addWidget(new AppLocaleToggle(compact));
}

AuthWelcomeBlock::AuthWelcomeBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthWelcomeBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const bool ar = isAr(this);
    // The same string is built into the title and passed as the highlight, so the accented word
    // matches in both languages.
    const QString accent = ar ? QStringLiteral("بعودتك") : QStringLiteral("Back");
    const QString title = (ar ? QStringLiteral("مرحباً") : QStringLiteral("Welcome")) + u' ' + accent + QStringLiteral(" 👋");
    auto* heading = new AppTwoToneHeading({.title = title, .highlight = accent});
    heading->setObjectName(QStringLiteral("authWelcome"));
    column->addWidget(heading);
    auto* line = new KitLabel(bilingualText(this, "Please fill in your details to continue.", "الرجاء إدخال بياناتك للمتابعة."),
                              TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    line->setObjectName(QStringLiteral("authWelcomeLine"));
    line->setWordWrap(true);
    column->addWidget(line);
}

} // namespace zarvo
