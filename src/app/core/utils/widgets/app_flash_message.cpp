/*
 * Shows short status notices as tinted frames and manages their lifetime over a host widget. The
 * presenter turns each notice into a child of the host, shows it and schedules its deletion, so it
 * goes with its timer or with the host, whichever comes first. The message keeps the raw texts
 * beside its labels, so they can be rendered again when the layout direction changes.
 */
#include "core/utils/widgets/app_flash_message.h"

#include "core/helpers/clock.h"
#include "core/utils/layout/app_fonts.h"
#include "core/utils/layout/mirroring.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace zarvo {

namespace {
QColor accentOf(AppFlashStatus status)
{
    switch (status) {
    case AppFlashStatus::info:
        return QColor(0x1E, 0x6F, 0xD9);
    case AppFlashStatus::success:
        return QColor(0x1A, 0x7F, 0x37);
    case AppFlashStatus::warning:
        return QColor(0xB2, 0x6A, 0x00);
    case AppFlashStatus::error:
        return QColor(0xC6, 0x28, 0x28);
    }
    // Reached only by a value outside the enumerators; the result is an invalid colour.
    return {};
}
} // namespace

AppFlashMessage::AppFlashMessage(AppFlashStatus status, const QString& title, const QString& message, QWidget* action,
                                 AppFlashLayout layout, QWidget* parent)
    : QFrame(parent)
    , m_status(status)
    , m_titleText(title)
    , m_messageText(message)
    , m_title(new QLabel(this))
    , m_message(new QLabel(this))
{
    applyTexts();
    setObjectName(QStringLiteral("AppFlashMessage"));
    setFrameShape(QFrame::StyledPanel);
    QPalette pal = palette();
    QColor tint = accentOf(status);
    // 28 of 255 is about 11% opacity, so the accent only tints the frame.
    tint.setAlpha(28);
    pal.setColor(QPalette::Window, tint);
    setPalette(pal);
    // Without this Qt does not fill a child widget with its palette's Window colour, and the tint
    // would not show.
    setAutoFillBackground(true);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont = AppFonts::scaled(titleFont, 1.15);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_message->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_message);

    QBoxLayout* outer = layout == AppFlashLayout::stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                          : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    outer->addLayout(texts, 1);
    if (action) {
        // The message becomes the action's parent, so the action is destroyed with it.
        action->setParent(this);
        // Aligned to the end side; the layout mirrors it in right-to-left.
        outer->addWidget(action, 0, layout == AppFlashLayout::stacked ? Qt::AlignTrailing : Qt::AlignVCenter);
    }
}

// Gives the raw text, not the label's, which has been through withBaseDirection.
QString AppFlashMessage::title() const { return m_titleText; }
QString AppFlashMessage::message() const { return m_messageText; }

void AppFlashMessage::applyTexts()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_title->setText(withBaseDirection(m_titleText, rtl));
    m_message->setText(withBaseDirection(m_messageText, rtl));
}

void AppFlashMessage::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyTexts();
    }
}

QString AppFlashPresenter::languageCode() const
{
    // Once the host is gone this is false, and the language falls back to "en".
    const bool arabic = m_host
        && (m_host->layoutDirection() == Qt::RightToLeft || m_host->locale().language() == QLocale::Arabic);
    return arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

void AppFlashPresenter::showFlash(const FlashNotice& notice)
{
    if (!m_host) {
        return;
    }
    auto* flash = new AppFlashMessage(notice.status, notice.title, notice.message, nullptr, AppFlashLayout::inline_,
                                      m_host);
    // A child added to a host already on screen stays hidden until it is shown.
    flash->show();
    // Timed by the process clock; a flash whose screen went first went with it.
    QPointer<AppFlashMessage> shown(flash);
    clock().schedule(notice.duration, false, flash, [shown] {
        if (shown) {
            // deleteLater leaves the destruction to the event loop, so the flash is not destroyed
            // inside the scheduled callback.
            shown->deleteLater();
        }
    });
}

} // namespace zarvo
