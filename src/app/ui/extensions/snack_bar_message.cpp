/*
 * Shows message bars one at a time. showSnackBarMessage fixes the look of the message from the
 * caller's theme and hands it to the nearest MessageHost, installing one on the window if there is
 * none. The host queues the message and creates a SnackBar when no other is up. The bar's timer
 * deletes it, and its destroyed signal makes the host show the next one, so the queue advances by
 * bars dying and not by a timer of the host.
 */
#include "ui/extensions/snack_bar_message.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace zarvo {

// Colours are resolved when the message is posted, so a bar that waits in the queue keeps the
// theme of that moment even if the theme changes before it appears.
SnackBarSpec snackBarSpecFor(const QWidget* context, const QIcon& icon, const QString& message, bool isError)
{
    // Held in a local because `s` below is a reference into the theme it points to.
    const ThemePtr t = theme(context);
    const ColorScheme& s = t->colorScheme;
    SnackBarSpec bar;
    bar.icon = icon;
    bar.message = message;
    bar.isError = isError;
    bar.content = isError ? s.onError : s.onPrimary;
    bar.background = isError ? withAlpha(s.error, 0.8) : s.inverseSurfaceOr();
    bar.style = t->textTheme.titleSmall().withColor(bar.content);
    return bar;
}

// Returns the host already on this widget when there is one, so repeated calls share one queue and
// bars do not pile up over each other.
MessageHost* MessageHost::install(QWidget* host)
{
    if (auto* existing = static_cast<MessageHost*>(InheritedScope::on(host, staticMetaObject))) {
        return existing;
    }
    return new MessageHost(host);
}

void MessageHost::show(const SnackBarSpec& bar)
{
    m_queue.append(bar);
    if (!m_current) {
        showNext();
    }
}

void MessageHost::showNext()
{
    if (m_queue.isEmpty() || m_current) {
        return;
    }
    auto* bar = new SnackBar(m_queue.takeFirst(), host());
    m_current = bar;
    // With the host as context object the connection ends when the host does, so a bar that
    // outlives it cannot call back into it.
    connect(bar, &QObject::destroyed, this, [this] {
        m_current = nullptr;
        showNext();
    });
    // Geometry is set before the bar becomes visible so it does not flash at a default position;
    // raise then puts it above its siblings.
    bar->place();
    bar->show();
    bar->raise();
}

void MessageHost::clear()
{
    // The queue must be empty by the time the visible bar is destroyed, because that signal calls
    // showNext. Deletion waits for the event loop and m_current stays set until then, so a message
    // posted right after clear is queued and appears once the old bar is gone.
    m_queue.clear();
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
}

SnackBar::SnackBar(const SnackBarSpec& bar, QWidget* parent)
    : QFrame(parent), m_spec(bar), m_icon(new QLabel(this)), m_message(new QLabel(bar.message, this))
{
    setObjectName(QStringLiteral("SnackBar"));
    // paintEvent fills only the rounded shape; the corners outside it must let the page show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    // ┌ radius 8, inverse surface or error at 80 % ───────────────┐
    // │ [icon: 1 part] [message, titleSmall, start-aligned: 9 parts] │
    // └────────────────────────────────────────────────────────────┘
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppSpacing::base), int(AppSpacing::md), int(AppSpacing::base), int(AppSpacing::md));
    row->setSpacing(0);
    const int iconSize = int(bar.style.size * 1.5);
    m_icon->setPixmap(bar.icon.pixmap(iconSize, iconSize));
    m_icon->setAlignment(Qt::AlignCenter);
    m_message->setFont(bar.style.font());
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, bar.content);
    m_message->setPalette(pal);
    m_message->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Ignored width on both labels makes the layout disregard their size hints, so the 1 to 9
    // stretch alone divides the row and a long message cannot widen the bar.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_icon->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_icon, 1);
    row->addWidget(m_message, 9);
    if (parent) {
        // Resizes of the parent move the bar, and resizes of the message label refit its font;
        // eventFilter handles both.
        parent->installEventFilter(this);
    }
    m_message->installEventFilter(this);
    // The bar's own display time; it leaves by itself, with or without the user.
    QPointer<SnackBar> self(this);
    m_timer = clock().schedule(bar.duration, false, this, [self] {
        if (self) {
            self->deleteLater();
            self->hide();
        }
    });
}

SnackBar::~SnackBar()
{
    // A bar removed early, by clear or with its parent, would otherwise leave its timer pending.
    if (m_timer) {
        m_timer->cancel();
    }
}

void SnackBar::place()
{
    QWidget* area = parentWidget();
    if (!area) {
        return;
    }
    const int inset = 16;
    // fitMessage can shrink the font and with it the size hint; the second value keeps room for
    // one line at the full size. In an area of 800 by 600 a bar 50 high lands at x 16, y 534, 768
    // wide.
    const int height = std::max(sizeHint().height(), int(m_spec.style.lineHeight()) + 2 * int(AppSpacing::md));
    setGeometry(inset, area->height() - inset - height, std::max(0, area->width() - 2 * inset), height);
}

void SnackBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(AppRadius::shape(AppRadius::snackbar).path(QRectF(rect())), m_spec.background);
}

void SnackBar::resizeEvent(QResizeEvent* event) { QFrame::resizeEvent(event); }

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == parentWidget()) {
            place();
        } else if (watched == m_message) {
            fitMessage();
        }
    }
    // The filter only observes: the parent and the label must still receive their own resize
    // events.
    return false;
}

// Measures from the spec's font each time, not from the label's current one, so a message shrunk
// in a narrow window grows back when the window widens.
void SnackBar::fitMessage()
{
    // Shrink the font until the message fits its cell on one line.
    QFont font = m_spec.style.font();
    const int available = m_message->width();
    if (available <= 0) {
        return;
    }
    int pixel = font.pixelSize();
    const int advance = QFontMetrics(font).horizontalAdvance(m_spec.message);
    if (advance > available) {
        // Start from the proportional size, then step down to what fits.
        pixel = std::max(1, int(pixel * double(available) / advance));
        font.setPixelSize(pixel);
        // At 20 px, a text 500 wide in 400 available starts at 16 px. Glyph widths do not scale
        // exactly with size, so the loop takes off a pixel at a time while the text is still too
        // wide, and stops at 1.
        while (pixel > 1 && QFontMetrics(font).horizontalAdvance(m_spec.message) > available) {
            font.setPixelSize(--pixel);
        }
    }
    m_message->setFont(font);
}

void showSnackBarMessage(QWidget* context, const QIcon& icon, const QString& message, bool isError)
{
    if (!context) {
        return;
    }
    const SnackBarSpec bar = snackBarSpecFor(context, icon, message, isError);
    if (auto* host = static_cast<MessageHost*>(InheritedScope::nearestKindOf(context, MessageHost::staticMetaObject))) {
        host->show(bar);
        return;
    }
    MessageHost::install(context->window())->show(bar);
}

void clearSnackBarStack(QWidget* context)
{
    if (!context) {
        return;
    }
    // Clearing does not install a host: without one there is no queue to empty.
    if (auto* host = static_cast<MessageHost*>(InheritedScope::nearestKindOf(context, MessageHost::staticMetaObject))) {
        host->clear();
    }
}

} // namespace zarvo
