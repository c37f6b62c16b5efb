/*
 * Stacks a square art area, the wrapped message and, when allowed, the retry button between two
 * equal stretches, which keep the group vertically centred. The widgets are built once in the
 * constructor; later scope changes only relabel the button.
 */
#include "core/utils/widgets/app_feedback_state.h"

#include "core/utils/extensions/context_extension.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zarvo {

AppFeedbackState::AppFeedbackState(QString message, QString animationAsset, bool isError,
                                   std::function<void()> onRetry, double animationSize, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_asset(std::move(animationAsset)), m_isError(isError)
{
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* art = new QWidget(this);
    art->setFixedSize(int(animationSize), int(animationSize));
    column->addWidget(art, 0, Qt::AlignHCenter);
    auto* text = new QLabel(m_message, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // Both conditions are needed: an error without a callback gets no button, and m_retry then
    // stays null for callers of retryButton().
    if (m_isError && onRetry) {
        m_retry = new QPushButton(this);
        watchScopes(m_retry, [this](int) {
            m_retry->setText(isAr(this) ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try"));
        });
        m_retry->setText(isAr(this) ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try"));
        // No member keeps the callback; the connection holds its own copy.
        connect(m_retry, &QPushButton::clicked, this, [onRetry] { onRetry(); });
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    setAccessibleName(m_message);
}

} // namespace zarvo
