#pragma once

// The personal home's pinned collapsing header: a background, an optional
// floating card and a bar, stacked bottom to top, shrinking from its
// expanded height to its collapsed one as the page scrolls. The card fades
// out over the first 60 % of the collapse; a card kept mounted is taken off
// stage (neither painted nor hit) once faded, so its state survives.
//
// Two forms: `wide` (the hero welcome under the wide top bar, no card) and
// `compact` (the glassy ground under the identity band, with the hero card
// carousel), which the compact store home uses too.
//
// In a page: make the header, pinOver(scroll) the page's scroll area and
// start the scrolled content with expandedHeight() of empty space; the
// header then floats over the viewport's top and follows the scroll bar.

#include "ui/layout/window_size.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QScrollArea;

namespace zarvo {

class AppSessionSnapshot;

// What the headers take of the shared landing chrome: the glassy ground
// (with an overlay over its pattern, may be null), the flat colour of a bar
// standing on it, the compact identity band's bar and the device card of
// the compact carousel. A missing builder draws nothing there.
struct PersonalHeaderChrome {
    std::function<QWidget*(QWidget* overlay, QWidget* parent)> glassy;
    std::function<QColor(const QWidget* context)> groundColor;
    std::function<QWidget*(QWidget* parent)> bandBar;
    std::function<QWidget*(std::shared_ptr<const AppSessionSnapshot> snapshot, QWidget* parent)> locationCard;
    // Today's date, turning over at local midnight.
    std::function<QWidget*(QWidget* parent)> dateLabel;

    // The landing's own pieces: LandingGlassyBackground and its ground
    // colour, CompactIdentityBandBar over `snapshot` with the bell that
    // `makeBell` makes (none: no bell), CompactLocationInfoCard and
    // LiveDateLabel.
    [[nodiscard]] static PersonalHeaderChrome landing(std::shared_ptr<const AppSessionSnapshot> snapshot,
                                                      std::function<QWidget*()> makeBell = {});
};

class PersonalLandingHeader : public QWidget {
    Q_OBJECT
public:
    // Builds its widget into `parent` (the header), whose language and
    // theme it reads as it is made.
    using Builder = std::function<QWidget*(QWidget* parent)>;
    struct Config {
        double collapsedHeight = 0;
        double expandedHeight = 0;
        // The background is never drawn taller than this.
        double backgroundCap = 0;
        // Drawn at the background's current height (it is resized to it).
        Builder background;
        double barHeight = 0;
        Builder bar;
        double cardTop = 0;
        // At both the start and the end.
        double cardInset = 0;
        // None: no card.
        Builder card;
        bool keepCardMounted = false;
        // The header is rebuilt only when a new key differs from the old one
        // element by element.
        QVariantList rebuildKey;
    };

    struct WideArgs {
        QString tenantName;
        // The view padding at the window's top.
        double topInset = 0;
        PersonalHeaderChrome chrome;
    };
    struct CompactArgs {
        // CompactIdentityBand's height: the top padding plus 94.
        double bandHeight = 94;
        double horizontalInset = 20;
        std::shared_ptr<const AppSessionSnapshot> snapshot;
        PersonalHeaderChrome chrome;
    };

    explicit PersonalLandingHeader(Config config, QWidget* parent = nullptr);
    [[nodiscard]] static PersonalLandingHeader* wide(WideArgs args, QWidget* parent = nullptr);
    [[nodiscard]] static PersonalLandingHeader* compact(CompactArgs args, QWidget* parent = nullptr);
    [[nodiscard]] static Config wideConfig(WideArgs args);
    [[nodiscard]] static Config compactConfig(CompactArgs args);

    // The compact personal home's (and the More page's) side inset by window
    // tier: 20 compact, 29 medium and expanded, 35 large and extra large.
    [[nodiscard]] static double horizontalInsetFor(WindowSize tier);

    // Takes `config` and builds the header again, unless its rebuild key
    // equals the current one; true when it did.
    bool reconfigure(Config config);

    // The scroll offset the header has shrunk by.
    void setShrinkOffset(double offset);
    [[nodiscard]] double shrinkOffset() const { return m_offset; }
    // Floats the header over `scroll`'s viewport top and follows its
    // vertical scroll bar; the content must start with expandedHeight() of
    // space.
    void pinOver(QScrollArea* scroll);

    [[nodiscard]] const Config& config() const { return m_config; }
    [[nodiscard]] double collapsedHeight() const { return m_config.collapsedHeight; }
    [[nodiscard]] double expandedHeight() const { return m_config.expandedHeight; }
    [[nodiscard]] double currentExtent() const;
    [[nodiscard]] double backgroundHeight() const;
    [[nodiscard]] double collapseProgress() const;
    [[nodiscard]] double cardOpacity() const;
    [[nodiscard]] QWidget* backgroundWidget() const { return m_background; }
    [[nodiscard]] QWidget* barWidget() const { return m_bar; }
    // The card as built (null when there is none or it is unmounted).
    [[nodiscard]] QWidget* cardWidget() const { return m_card; }
    // Painted and hit: mounted, shown and not faded out.
    [[nodiscard]] bool isCardOnStage() const;
    // Whether the card takes pointer input (only while fully opaque).
    [[nodiscard]] bool cardTakesInput() const;
    [[nodiscard]] int builds() const { return m_builds; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyOffset();
    void placePin();

    Config m_config;
    double m_offset = 0;
    int m_builds = 0;
    QPointer<QWidget> m_background;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_cardHolder;
    QPointer<QWidget> m_card;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QPointer<QScrollArea> m_scroll;
    // The same, as the object its events come from: the scroll area sends
    // some while it is destroyed, when it is no longer a QScrollArea and
    // m_scroll may not be read.
    QPointer<QObject> m_scrollObject;
};

} // namespace zarvo
