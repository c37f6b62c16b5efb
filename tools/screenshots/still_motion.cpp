/*
 * Shows animations stopped at a chosen age, and draws a separate window inside a cell of a page.
 * Starts are queued while a page is built and played once, at its first show, each under its own
 * frame offset. That offset is a static setting of KitAnimation, shared by everything that
 * animates, so the page sets it before each start and clears it when it goes. The window cell
 * builds its window once and grabs it again at each paint.
 */
#include "still_motion.h"

#include "gallery.h"
#include "virtual_clock.h"

#include "app_setup/material_context.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zarvo::gallery {

// The constructor and destructor are defined here because the header only forward-declares
// VirtualClock, and unique_ptr needs the full type to delete it.
StillMotionPage::StillMotionPage() : m_clock(std::make_unique<test::VirtualClock>()) {}

StillMotionPage::~StillMotionPage()
{
    // What runs on the still clock goes before the clock does.
    while (!children().isEmpty()) {
        // QWidget's own destructor would delete the children only after the members, the clock
        // among them, are gone. Deleting a child takes it off the list, so the loop ends.
        delete children().constFirst();
    }
    KitAnimation::setStillFrameOffset(std::chrono::microseconds(0));
}

// Takes effect at once, so call it before making the widgets whose loops it should hold. The value
// is also kept, because playing the queued starts overwrites the shared offset.
void StillMotionPage::holdRunsAt(std::chrono::microseconds elapsed)
{
    m_held = elapsed;
    KitAnimation::setStillFrameOffset(elapsed);
}

void StillMotionPage::startAt(std::chrono::microseconds elapsed, std::function<void()> start)
{
    m_starts.push_back({elapsed, std::move(start)});
}

// Halves the range 40 times and returns its upper end, where the curve has reached the fraction.
// With a linear curve, 200 ms and 0.25, the upper end goes 1, 0.5, 0.25 and stays, giving 50000
// microseconds.
std::chrono::microseconds StillMotionPage::timeToReach(const QEasingCurve& curve, std::chrono::milliseconds duration,
                                                      double fraction)
{
    // Every curve the kit runs on rises from 0 to 1 without turning back.
    double low = 0;
    double high = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (curve.valueForProgress(mid) < fraction ? low : high) = mid;
    }
    return std::chrono::microseconds(qint64(std::llround(high * double(duration.count()) * 1000)));
}

void StillMotionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the queued starts must run at the
    // first one only.
    if (m_played) {
        return;
    }
    m_played = true;
    const bool reduced = AppMotion::animationsDisabled();
    AppMotion::setAnimationsDisabled(false);
    // Each run takes its first frame at the age asked, and the still clock
    // holds it there: no later frame comes.
    for (const Start& start : m_starts) {
        KitAnimation::setStillFrameOffset(start.elapsed);
        start.start();
    }
    KitAnimation::setStillFrameOffset(m_held);
    AppMotion::setAnimationsDisabled(reduced);
}

WindowCell::WindowCell(const Variant& variant, QSize size) : m_window(std::make_unique<QWidget>())
{
    setFixedSize(size);
    QWidget* window = m_window.get();
    // The window must be shown for its layout and its children to become active, and this
    // attribute lets show() do that without putting it on the screen.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(size);
    LocaleScope::install(window, variant.locale);
    ThemeScope::install(window, MaterialContext::buildDynamicTheme(window, variant.locale, variant.dark, std::nullopt,
                                                                    false));
    window->setAutoFillBackground(true);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(int(AppSpacing::md));
    auto* title = new KitLabel(arabic ? QStringLiteral("الطلبات") : QStringLiteral("Orders"), TextRole::titleLarge);
    column->addWidget(title);
    for (int i = 0; i < 6; ++i) {
        column->addWidget(new KitLabel((arabic ? QStringLiteral("طلب رقم ") : QStringLiteral("Order #"))
                                           + QString::number(1040 + i),
                                       TextRole::bodyLarge));
    }
    column->addStretch(1);
    m_context = title;
    window->show();
}

WindowCell::~WindowCell() = default;

void WindowCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Grabbing at paint time, not once at construction, lets a modal opened on the window later
    // appear in the cell.
    painter.drawPixmap(0, 0, m_window->grab());
}

} // namespace zarvo::gallery
