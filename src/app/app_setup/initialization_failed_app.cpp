#include "app_setup/initialization_failed_app.h"

#include "core/helpers/async.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_fonts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace zarvo {

InitializationFailedApp::InitializationFailedApp(const QString& error, const QString& stackTrace, RetryAction retry,
                                                 QWidget* parent)
    : QWidget(parent), m_retry(std::move(retry)), m_error(error)
{
    setObjectName(QStringLiteral("InitializationFailedApp"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setLayoutDirection(Qt::LeftToRight);

    auto* headline = new QLabel(QStringLiteral("Initialization failed"));
    QFont headlineFont = headline->font();
    headlineFont = AppFonts::scaled(headlineFont, 1.8);
    headline->setFont(headlineFont);

    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(headline);
    if (m_retry) {
        m_retryButton = new QToolButton;
        m_retryButton->setObjectName(QStringLiteral("retry"));
        m_retryButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        m_retryButton->setToolTip(QStringLiteral("Retry"));
        m_retryButton->setAccessibleName(QStringLiteral("Retry"));
        connect(m_retryButton, &QToolButton::clicked, this, [this] {
            m_retryButton->setEnabled(false);
            // The retry replaces this screen (and deletes it) on its way.
            fireAndForget(m_retry());
        });
        titleRow->addWidget(m_retryButton);
    }
    titleRow->addStretch(1);

    auto* errorLabel = new QLabel(error);
    errorLabel->setObjectName(QStringLiteral("error"));
    errorLabel->setWordWrap(true);
    errorLabel->setAlignment(Qt::AlignCenter);
    errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepInk(errorLabel, [](const QWidget* w) { return colorScheme(w).error; });

    auto* stackLabel = new QLabel(stackTrace);
    stackLabel->setWordWrap(true);
    stackLabel->setAlignment(Qt::AlignCenter);
    stackLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(errorLabel);
    column->addWidget(stackLabel);
    column->addStretch(1);
}

} // namespace zarvo
