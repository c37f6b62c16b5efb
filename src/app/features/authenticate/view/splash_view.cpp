#include "features/authenticate/view/splash_view.h"

#include "core/helpers/clock.h"
#include "features/authenticate/application/auth_bloc.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace zarvo {

namespace {
// The product mark, turned by the splash's animation.
class TurningMark final : public QWidget {
public:
    explicit TurningMark(const double* turn, QWidget* parent = nullptr) : QWidget(parent), m_turn(turn)
    {
        setFixedSize(60, 60);
        m_logo = new TenantLogo({.logoUrl = {}, .size = 60, .radius = 0}, this);
        m_logo->hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap picture = m_logo->grab();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(*m_turn * 360.0);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawPixmap(rect(), picture);
    }

private:
    const double* m_turn;
    TenantLogo* m_logo;
};

constexpr int kMarkFadeMs = 400;
constexpr int kMarkTurnMs = 1200;
constexpr int kWordDelayMs = 250;
constexpr int kWordMs = 450;
} // namespace

SplashView::SplashView(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SplashView"));
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    m_mark = new TurningMark(&m_turn);
    m_mark->setObjectName(QStringLiteral("splashMark"));
    m_markOpacity = new QGraphicsOpacityEffect(m_mark);
    m_markOpacity->setOpacity(0);
    m_mark->setGraphicsEffect(m_markOpacity);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addSpacing(18);
    m_word = new KitLabel(QStringLiteral("ZARVO"), TextRole::displayLarge,
                          [](const QWidget* w) { return colorScheme(w).onSurface; });
    m_word->setObjectName(QStringLiteral("splashWord"));
    m_word->setWeight(700);
    QFont font = m_word->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_word->setFont(font);
    m_wordOpacity = new QGraphicsOpacityEffect(m_word);
    m_wordOpacity->setOpacity(0);
    m_word->setGraphicsEffect(m_wordOpacity);
    row->addWidget(m_word, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // One timeline for the mark (fade 400 ms, two turns over 1200 ms) and the
    // word (from 250 ms, fading in over 450 ms).
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0);
    m_animation->setEndValue(kMarkTurnMs);
    m_animation->setDuration(kMarkTurnMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int ms = value.toInt();
        m_markOpacity->setOpacity(std::clamp(ms / double(kMarkFadeMs), 0.0, 1.0));
        m_turn = 2.0 * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(ms / double(kMarkTurnMs));
        const double word = std::clamp((ms - kWordDelayMs) / double(kWordMs), 0.0, 1.0);
        m_wordOpacity->setOpacity(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(word));
        m_mark->update();
    });
    m_animation->start();

    // The timer is not tied to the page: the check after the window is
    // prepared keeps a page that went early from starting anything.
    QPointer<SplashView> self(this);
    clock().schedule(kDelay, false, nullptr, [self] {
        if (self) {
            self->start();
        }
    });
}

void SplashView::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    if (m_deps.initializeWindow) {
        m_deps.initializeWindow();
    }
    if (m_deps.auth) {
        m_deps.auth->add(AuthEvents::Started{});
    }
    if (m_deps.isLoggedIn && m_deps.isLoggedIn() && m_deps.startRealtime) {
        m_deps.startRealtime();
    }
}

void SplashView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
