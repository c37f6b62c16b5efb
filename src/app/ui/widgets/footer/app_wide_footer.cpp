/*
 * Builds the two footers that carry the powered-by line. The wide one is laid out in its
 * constructor from args that stay fixed afterwards; only the version label joins later, at the
 * first show. Wording is looked up again through watchScopes, each time in the context of the
 * widget that shows it. The wide footer paints its own surface and top line, while the centred
 * strip only lays out its label.
 */
#include "ui/widgets/footer/app_wide_footer.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace zarvo {

QString poweredByText(const QWidget* context)
{
    return kitText(context, QStringLiteral("Powered by Brimvale"), QStringLiteral("مشغل بواسطة بريمفيل"));
}

AppWideFooter::AppWideFooter(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 10, 24, 10);
    row->setSpacing(0);
    auto* powered = new KitLabel(poweredByText(this), TextRole::bodySmall,
                                 [](const QWidget* w) {
                                     // The dark theme derives the ink from the colour scheme at 60
                                     // % opacity, the light one uses a fixed opaque colour; both
                                     // then pass through readableInk.
                                     return readableInk(w, isDark(w) ? withAlpha(colorScheme(w).onSurfaceVariantOr(), 0.6)
                                                                     : QColor::fromRgba(0xFF818B9A));
                                 },
                                 this);
    TextStyle style = textTheme(this).bodySmall();
    style.size = 13;
    style.weight = 400;
    powered->setStyleOverride(style);
    powered->setElided(true);
    // The only stretching item, so it takes the spare width and pushes the version and the buttons
    // to the far end.
    row->addWidget(powered, 1);
    watchScopes(powered, [powered](int) { powered->setText(poweredByText(powered)); });

    if (m_args.onReload) {
        m_reload = new FooterButton(TableGlyphs::refresh(), false,
                                    kitText(this, QStringLiteral("Reload"), QStringLiteral("إعادة تحميل")),
                                    m_args.onReload, this);
        row->addWidget(m_reload);
        // Worded again on a language change: a page built before it is
        // placed would otherwise keep the language it was made in.
        watchScopes(m_reload, [reload = m_reload](int) {
            const QString text = kitText(reload, QStringLiteral("Reload"), QStringLiteral("إعادة تحميل"));
            reload->setToolTip(plainToolTip(text));
            reload->setAccessibleName(text);
        });
    }
    // The gap belongs between the two buttons, so it is added only when both exist.
    if (m_args.onReload && m_args.onSupport) {
        row->addSpacing(10);
    }
    if (m_args.onSupport) {
        // The support button does what its page passes with it.
        m_support = new FooterButton(TableGlyphs::headset(), true, m_args.supportTooltip, m_args.onSupport, this);
        row->addWidget(m_support);
    }
}

void AppWideFooter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_args.showVersion || m_versionAsked) {
        return;
    }
    // Set before the version is read, so an empty version is not asked for again and a later show
    // cannot add a second label.
    m_versionAsked = true;
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) {
        return;
    }
    m_version = new KitLabel(QStringLiteral("v") + version, TextRole::labelSmall,
                             [](const QWidget* w) { return colorScheme(w).primary; }, this);
    TextStyle style = textTheme(this).labelSmall();
    style.weight = 600;
    style.letterSpacing = 0.5;
    m_version->setStyleOverride(style);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Index 0 is the powered-by label, so the version lands right after it, and the spacing at
    // index 2 separates it from any buttons.
    row->insertWidget(1, m_version);
    row->insertSpacing(2, 12);
    m_version->show();
}

void AppWideFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ColorScheme s = colorScheme(this);
    p.fillRect(rect(), s.surface);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.5), 0.8));
    // A 0.8 wide line centred on y 0.4 covers 0 to 0.8; centred on 0, half of it would fall
    // outside the widget.
    p.drawLine(QPointF(0, 0.4), QPointF(width(), 0.4));
}

AppPoweredByFooter::AppPoweredByFooter(QMargins padding, QWidget* parent) : QWidget(parent)
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(padding);
    auto* label = new KitLabel(poweredByText(this), TextRole::bodySmall,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    label->setAlignment(Qt::AlignCenter);
    box->addWidget(label);
    // The label is both the watched widget and the context for the language, so its text follows
    // the place where it ends up.
    watchScopes(label, [label](int) { label->setText(poweredByText(label)); });
}

} // namespace zarvo
