/*
 * Stacks an animated disc, a title and an optional message in one column that is centred and
 * capped in width. The constructor builds the widgets once, and applyForm then sets margins,
 * spacing and the message's text role for the current window width. It runs again on resize and on
 * show, so the form follows the window the widget ends up in.
 */
#include "features/landing/view/landing_empty_state.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

namespace {

constexpr double kEmptyAnimationSize = 44;
constexpr int kEmptyCircle = 76;

// The animation on a faint disc of the primary colour.
class AnimationDisc : public QWidget {
public:
    // The 44 wide animation is centred in the 76 wide disc, which leaves a rim of 16 on each side.
    explicit AnimationDisc(const QString& asset)
    {
        setFixedSize(kEmptyCircle, kEmptyCircle);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new AppLottie({.asset = asset, .size = kEmptyAnimationSize, .play = LottiePlay::once}), 0,
                       Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colorScheme(this).primary, 0.08));
        p.drawEllipse(QRectF(rect()));
    }
};

} // namespace

LandingEmptyState::LandingEmptyState(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("landingEmptyState"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    m_column->setMaximumWidth(int(kMaxWidth));
    m_box = new QVBoxLayout(m_column);
    m_box->addWidget(new AnimationDisc(m_args.animationAsset), 0, Qt::AlignHCenter);
    m_title = new KitLabel(m_args.title, TextRole::titleMedium);
    m_title->setObjectName(QStringLiteral("emptyTitle"));
    m_title->setWeight(600);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    m_box->addWidget(m_title);
    // Without a message no label is made and m_message stays null, so later code has to test it.
    if (m_args.message) {
        m_message = new KitLabel(*m_args.message, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
        m_message->setObjectName(QStringLiteral("emptyMessage"));
        m_message->setAlignment(Qt::AlignHCenter);
        m_message->setWordWrap(true);
        m_box->addWidget(m_message);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The large stretch gives the column nearly the whole width until its maximum stops it: in a
    // width of 1000 it takes 420 and leaves 290 on each side.
    row->addWidget(m_column, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    applyForm();
}

// The message changes only if a label was made at construction and a new text is given; otherwise
// it stays as it is.
void LandingEmptyState::setTexts(const QString& title, std::optional<QString> message)
{
    m_title->setText(title);
    if (m_message && message) {
        m_message->setText(*message);
    }
}

void LandingEmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyForm();
}

void LandingEmptyState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Before the first show the widget may not yet be in its final window, so the width read in
    // the constructor may not hold.
    applyForm();
}

void LandingEmptyState::applyForm()
{
    const bool compact = responsive(this).width() < AppBreakpoints::compact;
    m_compact = compact;
    // The order is left, top, right, bottom: the compact form has 28 at the sides and 16 above and
    // below, the wide one the reverse.
    m_box->setContentsMargins(compact ? 28 : 16, compact ? 16 : 28, compact ? 28 : 16, compact ? 16 : 28);
    m_box->setSpacing(compact ? 8 : 12);
    if (m_message) {
        m_message->setRole(compact ? TextRole::bodySmall : TextRole::bodyMedium);
    }
}

} // namespace zarvo
