/*
 * Builds the whole screen once, in the constructor: it picks the language, makes the headline with
 * an optional retry button beside it, and puts the general failure text underneath. Texts, locale
 * and direction are chosen at construction and are not updated here afterwards. A click on the
 * button runs the stored retry action, which is expected to put another screen in this one's
 * place.
 */
#include "app_setup/initialization_failed_app.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_fonts.h"
#include "ui/layout/scopes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace zarvo {

InitializationFailedApp::InitializationFailedApp(const QString& error, RetryAction retry, QWidget* parent)
    : QWidget(parent), m_retry(std::move(retry)), m_error(error)
{
    setObjectName(QStringLiteral("InitializationFailedApp"));
    // The application's language, whatever the start got to: the failure
    // may come before any page took the stored one.
    const QLocale language = ApplicationScopes::locale();
    // Two languages are offered: Arabic reads right to left, and any other locale gets the English
    // texts, left to right.
    const bool arabic = language.language() == QLocale::Arabic;
    setLocale(language);
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    const auto words = [arabic](const BilingualText& text) { return arabic ? text.ar : text.en; };

    auto* headline = new QLabel(words({QStringLiteral("Initialization failed"), QStringLiteral("تعذّر بدء التشغيل")}));
    QFont headlineFont = headline->font();
    headlineFont = AppFonts::scaled(headlineFont, 1.8);
    headline->setFont(headlineFont);

    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(headline);
    // An empty function tests false, so without a retry no button is made, m_retryButton stays
    // null and the headline stands alone between the stretches.
    if (m_retry) {
        const QString retryName = words({QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")});
        m_retryButton = new QToolButton;
        m_retryButton->setObjectName(QStringLiteral("retry"));
        m_retryButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        m_retryButton->setToolTip(retryName);
        m_retryButton->setAccessibleName(retryName);
        connect(m_retryButton, &QToolButton::clicked, this, [this] {
            // Disabled before the retry starts, so that a second click cannot start another run,
            // and because this screen may be gone once the action is under way.
            m_retryButton->setEnabled(false);
            // The retry replaces this screen (and deletes it) on its way.
            fireAndForget(m_retry());
        });
        titleRow->addWidget(m_retryButton);
    }
    titleRow->addStretch(1);

    auto* errorLabel = new QLabel(words(somethingWentWrongText()));
    errorLabel->setObjectName(QStringLiteral("error"));
    errorLabel->setWordWrap(true);
    errorLabel->setAlignment(Qt::AlignCenter);
    keepInk(errorLabel, [](const QWidget* w) { return colorScheme(w).error; });

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(errorLabel);
    column->addStretch(1);
}

} // namespace zarvo
