/*
 * Builds a centred column of an animation, a message and, only when onRetry is set, a retry link
 * that paints itself. The constructor creates the children once; restyle() then hands out the
 * colours and the link's text, at the end of construction and again on each scope change. tint()
 * gives the one colour that both the message and the animation are derived from.
 */
#include "ui/widgets/app_feedback_state.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

AppUnderlinedLink::AppUnderlinedLink(const QString& text, std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_text(text)
{
    setAccessibleName(text);
    setOnTap(std::move(onTap));
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

void AppUnderlinedLink::setText(const QString& text)
{
    // restyle() calls this on every scope change, so an equal text costs no new layout or repaint.
    // The accessible name moves together with the drawn word.
    if (text != m_text) {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
}

QFont AppUnderlinedLink::textFont() const { return textTheme(this).labelSmall().font(); }

QSize AppUnderlinedLink::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    // The line height is rounded up so that no fraction of it is cut: a size of 11 gives
    // ceil(17.6) + 7 = 25.
    const TextStyle style = textTheme(this).labelSmall();
    // 7 above, 13 at the right, a line of 1.6.
    return {metrics.horizontalAdvance(m_text) + 13, int(std::ceil(style.size * 1.6)) + 7};
}

void AppUnderlinedLink::paintEvent(QPaintEvent*)
{
    //  7
    // [word, lifted 3 above its underline] 13
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline = colorScheme(this).outline;
    const QFont font = textFont();
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(m_text);
    const QRectF textBox = rtlRect(QRectF(0, 7, textWidth, height() - 7), this);
    QPainterPath ink;
    ink.addRoundedRect(QRectF(rect()), 4, 4);
    paintInk(p, ink, outline);
    p.setPen(isActionable() ? outline : withAlpha(outline, 0.38));
    const QRectF lifted = textBox.translated(0, -3);
    p.drawText(lifted, Qt::AlignLeft | Qt::AlignVCenter, m_text);
    // Measured from the box before the lift, so the underline stays put while the word rises. At a
    // height of 23 the box spans 7 to 23 with its centre at 15; an ascent of 10 then puts the line
    // at 15 + 5 + 1 = 21.
    const double baseline = textBox.center().y() + metrics.ascent() / 2 + 1;
    p.setPen(QPen(outline, 0.3 * 3));
    p.drawLine(QPointF(textBox.left(), baseline), QPointF(textBox.right(), baseline));
    paintFocusRing(p, ink);
}

AppFeedbackState::AppFeedbackState(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("AppFeedbackState"));
    // Read from m_args, as args has already been moved from.
    const EdgeInsets padding = m_args.padding.value_or(
        HorizontalSpacing::forWindow(WindowSizes::fromWidth(deviceSizeWidth(this)), 48));
    // [stretch] [animation, lottieHeight] 12 [message] 12 [retry] [stretch]
    // centred in what it is given; only its content's height when unbounded.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding.toMargins());
    column->setSpacing(12);
    column->addStretch(1);
    m_lottie = new AppLottie(AppLottie::Args{.asset = m_args.lottie,
                                             .size = m_args.lottieHeight,
                                             .play = LottiePlay::once,
                                             .pace = LottiePace::normal,
                                             .themed = true},
                             this);
    column->addWidget(m_lottie, 0, Qt::AlignHCenter);
    m_message = new KitLabel(m_args.message, TextRole::labelSmall, {}, this);
    m_message->setAlignment(Qt::AlignCenter);
    column->addWidget(m_message);
    // Without onRetry the pointer stays null, which restyle() checks for. The link starts with an
    // empty text that restyle() fills in.
    if (m_args.onRetry) {
        m_retry = new AppUnderlinedLink(QString(), m_args.onRetry, this);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // Uses the label and the animation unchecked, so it must follow their creation.
    restyle();
    watchScopes(this, [this](int) { restyle(); });
}

QColor AppFeedbackState::tint() const
{
    const ColorScheme s = colorScheme(this);
    return m_args.isError ? s.error : s.primary;
}

void AppFeedbackState::restyle()
{
    // Read again wherever the state is placed: the language and theme are the new place's.
    const QColor color = tint();
    // The tint is captured by value: the label keeps this run's colour until the next restyle()
    // replaces the function.
    m_message->setColorOf([color](const QWidget* w) { return readableInk(w, withAlpha(color, 0.7)); });
    m_lottie->setThemeColors(color);
    if (m_retry) {
        m_retry->setText(m_args.retryLabel.value_or(loc(this).text(QStringLiteral("re_try"))));
    }
}

} // namespace zarvo
