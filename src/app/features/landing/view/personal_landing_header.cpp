/*
 * Lays out a header that shrinks as a scroll offset grows: a background, a bar of constant height
 * and an optional card that fades out. The wide and compact layouts are both reduced to one
 * `Config`, whose factories `build` runs to make the background and bar, while the card is made on
 * demand. `applyOffset` then derives geometry, opacity and card visibility from `m_offset`. After
 * `pinOver`, the scroll bar feeds that offset, and the event filter keeps the header aligned with
 * the viewport.
 */
#include "features/landing/view/personal_landing_header.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/compact_location_info_card.h"
#include "features/landing/view/compact_user_info_card.h"
#include "features/landing/view/hero_card_carousel.h"
#include "features/landing/view/landing_glassy_background.h"
#include "features/landing/view/live_date_label.h"
#include "features/landing/view/personal_hero_header.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_bar/app_bars.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// Below this the card counts as faded out.
constexpr double kOffStage = 0.01;

} // namespace

PersonalHeaderChrome PersonalHeaderChrome::landing(std::shared_ptr<const AppSessionSnapshot> snapshot,
                                                   std::function<QWidget*()> makeBell)
{
    PersonalHeaderChrome chrome;
    chrome.glassy = [](QWidget* overlay, QWidget* parent) { return new LandingGlassyBackground(overlay, parent); };
    chrome.groundColor = [](const QWidget* context) { return LandingGlassyBackground::groundColorOf(context); };
    // The snapshot is captured by value, so this factory keeps it alive and shows that same one on
    // each call, while the location card receives its snapshot as an argument. An empty `makeBell`
    // gives the band bar a null bell.
    chrome.bandBar = [snapshot, makeBell](QWidget* parent) {
        return new CompactIdentityBandBar(snapshot, makeBell ? makeBell() : nullptr, parent);
    };
    chrome.locationCard = [](std::shared_ptr<const AppSessionSnapshot> shown, QWidget* parent) {
        return new CompactLocationInfoCard(std::move(shown), parent);
    };
    chrome.dateLabel = [](QWidget* parent) { return new LiveDateLabel(parent); };
    return chrome;
}

PersonalLandingHeader::PersonalLandingHeader(Config config, QWidget* parent) : QWidget(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("PersonalLandingHeader"));
    build();
}

PersonalLandingHeader::Config PersonalLandingHeader::wideConfig(WideArgs args)
{
    // With no top inset the header shrinks from 260 to 72, a range of 188.
    const double bar = 72 + args.topInset;
    Config config;
    config.collapsedHeight = bar;
    config.expandedHeight = 260;
    config.backgroundCap = 260;
    config.background = [tenant = args.tenantName, chrome = args.chrome](QWidget* parent) { return new PersonalHeroHeader(tenant, chrome, parent); };
    config.barHeight = bar;
    config.bar = [chrome = args.chrome](QWidget* parent) -> QWidget* {
        WideAppBarArgs bar;
        bar.showNotification = true;
        bar.showSettings = true;
        bar.showLogo = true;
        bar.showSearch = true;
        bar.showBack = false;
        bar.showLanguage = false;
        bar.showDarkMode = false;
        bar.showMenuIconForSettings = false;
        bar.hasColor = false;
        bar.logoVariant = WideAppBarLogoVariant::tenant;
        // Its ink reads over the top of the glassy ground it stands on.
        if (chrome.groundColor) {
            bar.ground = chrome.groundColor(parent);
        }
        return new WideAppBar(std::move(bar), parent);
    };
    // No card factory is set here, so the card's place and inset take effect only once
    // `config.card` is assigned.
    config.cardTop = 214;
    config.cardInset = 25;
    config.keepCardMounted = false;
    config.rebuildKey = {QStringLiteral("wide"), args.topInset, args.tenantName, false};
    return config;
}

PersonalLandingHeader::Config PersonalLandingHeader::compactConfig(CompactArgs args)
{
    const double band = args.bandHeight;
    Config config;
    // With a band of 80 the header goes from 350 down to 80 and the background is capped at 170.
    // The background therefore keeps its height for the first 180 of scrolling and shrinks with
    // the header after that.
    config.collapsedHeight = band;
    config.expandedHeight = 270 + band;
    config.backgroundCap = 90 + band;
    config.background = [chrome = args.chrome](QWidget* parent) -> QWidget* {
        return chrome.glassy ? chrome.glassy(nullptr, parent) : new QWidget(parent);
    };
    config.barHeight = band;
    config.bar = [chrome = args.chrome](QWidget* parent) -> QWidget* { return chrome.bandBar ? chrome.bandBar(parent) : new QWidget(parent); };
    config.cardTop = band;
    config.cardInset = args.horizontalInset;
    config.card = [snapshot = args.snapshot, chrome = args.chrome](QWidget* parent) -> QWidget* {
        // The user's card on a personal device (or before the session is
        // known), the device's card on a shared terminal.
        const bool personal = !snapshot || snapshot->deviceMode == DeviceMode::personal
                              || snapshot->deviceMode == DeviceMode::locationPersonal;
        auto* carousel = new HeroCardCarousel({}, parent);
        // The null test comes first in `personal`, so the location card is reached only with a
        // snapshot. Without a factory for it, a blank widget fills the carousel.
        QWidget* card = personal ? new CompactUserInfoCard(snapshot, carousel)
                                 : (chrome.locationCard ? chrome.locationCard(snapshot, carousel) : new QWidget(carousel));
        carousel->setCards({card});
        return carousel;
    };
    config.keepCardMounted = true;
    config.rebuildKey = {QStringLiteral("compact"), band, args.horizontalInset};
    return config;
}

PersonalLandingHeader* PersonalLandingHeader::wide(WideArgs args, QWidget* parent)
{
    return new PersonalLandingHeader(wideConfig(std::move(args)), parent);
}

PersonalLandingHeader* PersonalLandingHeader::compact(CompactArgs args, QWidget* parent)
{
    return new PersonalLandingHeader(compactConfig(std::move(args)), parent);
}

double PersonalLandingHeader::horizontalInsetFor(WindowSize tier)
{
    switch (tier) {
    case WindowSize::compact: return 20;
    case WindowSize::medium:
    case WindowSize::expanded: return 29;
    case WindowSize::large:
    case WindowSize::extraLarge: return 35;
    }
    return 20;
}

bool PersonalLandingHeader::reconfigure(Config config)
{
    // An equal key discards the whole new config, factories included. A change therefore shows
    // only if it alters the key.
    if (config.rebuildKey == m_config.rebuildKey) {
        return false;
    }
    m_config = std::move(config);
    build();
    return true;
}

void PersonalLandingHeader::build()
{
    ++m_builds;
    // The card is a child of its holder and goes with it, as does the fade effect, so `m_fade` is
    // cleared too. `m_offset` is left alone: a rebuilt header comes back as far collapsed as
    // before.
    delete m_background.data();
    delete m_cardHolder.data();
    delete m_bar.data();
    m_fade = nullptr;
    m_background = m_config.background ? m_config.background(this) : nullptr;
    if (m_background) {
        m_background->setParent(this);
        m_background->setObjectName(QStringLiteral("personalHeaderBackground"));
    }
    if (m_config.card) {
        // The card sits in a holder that fades it, so the builder's widget
        // keeps its own effects.
        m_cardHolder = new QWidget(this);
        m_cardHolder->setObjectName(QStringLiteral("personalHeaderCard"));
        m_fade = new QGraphicsOpacityEffect(m_cardHolder);
        m_cardHolder->setGraphicsEffect(m_fade);
    }
    m_bar = m_config.bar ? m_config.bar(this) : nullptr;
    if (m_bar) {
        m_bar->setParent(this);
        m_bar->setObjectName(QStringLiteral("personalHeaderBar"));
        m_bar->raise();
    }
    setFixedHeight(int(std::lround(currentExtent())));
    // This first pass creates the card if it is wanted and places the layers before they are
    // shown.
    applyOffset();
    for (QWidget* child : {m_background.data(), m_cardHolder.data(), m_bar.data()}) {
        if (child) {
            child->show();
        }
    }
    // The loop above also shows a holder whose card is faded out, as after a rebuild while
    // collapsed. This second pass hides it again.
    applyOffset();
}

double PersonalLandingHeader::currentExtent() const
{
    const double c = m_config.collapsedHeight;
    const double e = m_config.expandedHeight;
    // The upper bound is never below the lower one, as `std::clamp` requires, even if the expanded
    // height is the smaller. With 350 and 80, an offset of 100 gives 250 and one of 400 gives 80.
    return std::clamp(e - m_offset, c, std::max(c, e));
}

double PersonalLandingHeader::backgroundHeight() const { return std::min(currentExtent(), m_config.backgroundCap); }

double PersonalLandingHeader::collapseProgress() const
{
    const double range = m_config.expandedHeight - m_config.collapsedHeight;
    // Without a range there is nothing to divide by, and the header counts as fully collapsed.
    return range > 0 ? std::clamp(m_offset / range, 0.0, 1.0) : 1.0;
}

// The card fades over the first 60 percent of the collapse. With a range of 270, an offset of 81
// is progress 0.3 and opacity 0.5, and from 162 on the card is gone.
double PersonalLandingHeader::cardOpacity() const { return std::clamp(1 - collapseProgress() / 0.6, 0.0, 1.0); }

// Visibility is asked relative to this header, so the answer does not depend on whether the header
// itself is showing.
bool PersonalLandingHeader::isCardOnStage() const { return m_card && m_cardHolder && m_cardHolder->isVisibleTo(this); }

bool PersonalLandingHeader::cardTakesInput() const
{
    return isCardOnStage() && !m_cardHolder->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void PersonalLandingHeader::setShrinkOffset(double offset)
{
    // Only negative offsets are cut here. Large ones are stored as they come and limited where
    // height and progress are computed.
    offset = std::max(0.0, offset);
    if (offset == m_offset) {
        return;
    }
    m_offset = offset;
    applyOffset();
}

void PersonalLandingHeader::applyOffset()
{
    const int extent = int(std::lround(currentExtent()));
    // Changing the height can lead to `resizeEvent`, which calls back into this method. The
    // comparison ends that cycle, since the nested call finds the height already right.
    if (height() != extent) {
        setFixedHeight(extent);
    }
    if (m_scroll) {
        placePin();
    }
    if (m_background) {
        m_background->setGeometry(0, 0, width(), int(std::lround(backgroundHeight())));
    }
    if (m_bar) {
        m_bar->setGeometry(0, 0, width(), int(std::lround(m_config.barHeight)));
    }
    if (!m_cardHolder) {
        return;
    }
    const double opacity = cardOpacity();
    const bool wanted = m_config.keepCardMounted || opacity > kOffStage;
    // The factory can be called without a test, because the holder exists only when
    // `m_config.card` is set. A card that was unmounted is built afresh here when the header
    // expands again.
    if (wanted && !m_card) {
        m_card = m_config.card(m_cardHolder);
        m_card->setParent(m_cardHolder);
        m_card->show();
    } else if (!wanted && m_card) {
        // Faded out and not kept: unmounted, to be built again on the way back.
        delete m_card.data();
    }
    const double inset = m_config.cardInset;
    // A header 400 wide with an inset of 20 gives a card 360 wide, and one narrower than both
    // insets gives zero rather than a negative width.
    const int cardWidth = std::max(0, int(std::lround(width() - 2 * inset)));
    const int cardHeight = m_card ? m_card->sizeHint().height() : 0;
    m_cardHolder->setGeometry(rtlRect(QRect(int(std::lround(inset)), int(std::lround(m_config.cardTop)), cardWidth, cardHeight), this));
    if (m_card) {
        m_card->setGeometry(0, 0, cardWidth, cardHeight);
    }
    m_fade->setOpacity(opacity);
    // Input stops as soon as the fade begins, long before the card leaves the stage, so a
    // half-faded card cannot be pressed. `cardTakesInput` reads this same attribute.
    m_cardHolder->setAttribute(Qt::WA_TransparentForMouseEvents, opacity < 1);
    // A kept card is taken off stage once faded: neither painted nor hit,
    // but its state survives.
    m_cardHolder->setVisible(m_card && opacity > kOffStage);
}

QSize PersonalLandingHeader::sizeHint() const { return {400, int(std::lround(currentExtent()))}; }

void PersonalLandingHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyOffset();
}

void PersonalLandingHeader::pinOver(QScrollArea* scroll)
{
    // The previous scroll area is let go first, otherwise two scroll bars would drive one offset.
    // Passing null only unbinds, and the header keeps its last offset.
    if (m_scroll) {
        m_scroll->removeEventFilter(this);
        m_scroll->verticalScrollBar()->disconnect(this);
    }
    m_scroll = scroll;
    m_scrollObject = scroll;
    if (!scroll) {
        return;
    }
    // Beside the scroll area, over its viewport, rather than inside it: a
    // scroll area tells screen readers of its viewport and bars only, and
    // the bar's controls must be reachable.
    setParent(scroll->parentWidget() ? scroll->parentWidget() : scroll);
    scroll->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { setShrinkOffset(value); });
    // `valueChanged` reports changes only, so a page already scrolled by 100 needs its value read
    // once here. An offset equal to the current one returns early, which is why `placePin` is also
    // called directly.
    setShrinkOffset(scroll->verticalScrollBar()->value());
    placePin();
    raise();
    // `setParent` hides a widget, so it has to be shown again.
    show();
}

void PersonalLandingHeader::placePin()
{
    const QRect viewport = m_scroll->viewport()->geometry();
    // Inside the scroll area the viewport's position can be used as it is; beside it the area's
    // own position is added. An area at (0, 40) with its viewport at (1, 1) puts the header at (1,
    // 41).
    const QPoint origin = parentWidget() == m_scroll ? QPoint() : m_scroll->pos();
    setGeometry(origin.x() + viewport.x(), origin.y() + viewport.y(), viewport.width(), int(std::lround(currentExtent())));
}

bool PersonalLandingHeader::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The event is only observed: it is passed to the base class afterwards, so the scroll area
    // still handles its own move, resize or layout.
    if ((type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest) && watched == m_scrollObject.data()) {
        placePin();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
