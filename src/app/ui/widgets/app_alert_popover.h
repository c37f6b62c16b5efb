#pragma once

// A tinted alert glyph that opens its message in a small callout under it.
// The callout lives on the window's top layer; a press outside it closes it
// and goes no further, while the wheel still scrolls the page and the callout
// follows its trigger. Escape closes it and gives the focus back to the
// trigger.

#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/zarvo_banner.h"

#include <QPointer>

class QGraphicsEffect;

namespace zarvo {

class AppAlertPopover;

// The open callout: a catcher over the whole window holding the card.
class AppAlertCallout : public QWidget {
    Q_OBJECT
public:
    AppAlertCallout(AppAlertPopover* popover, QWidget* overlay);
    [[nodiscard]] QWidget* card() const { return m_card; }
    // The card as drawn now: its opacity, its size as a share of its own,
    // and the point it grows about (in the catcher).
    struct Entrance {
        double opacity;
        double scale;
        QPointF anchor;
    };
    [[nodiscard]] Entrance entrance() const;
    // Ties the card to the trigger's current place.
    void follow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<AppAlertPopover> m_popover;
    QWidget* m_card;
    QPointer<QGraphicsEffect> m_entrance;
};

class AppAlertPopover : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString message;
        ZarvoBannerTone tone = ZarvoBannerTone::warning;
        // Taken over by the callout each time it opens: built on demand.
        std::function<QWidget*()> action{};
    };
    explicit AppAlertPopover(Args args, QWidget* parent = nullptr);
    ~AppAlertPopover() override;

    [[nodiscard]] bool isOpen() const { return !m_callout.isNull(); }
    [[nodiscard]] AppAlertCallout* callout() const { return m_callout; }
    [[nodiscard]] const Args& args() const { return m_args; }
    void open();
    void close();
    [[nodiscard]] QSize sizeHint() const override;

    // The callout's width on a window of `windowWidth`: 300, at most the window less 32.
    [[nodiscard]] static double calloutWidth(double windowWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Args m_args;
    QPointer<AppAlertCallout> m_callout;
};

} // namespace zarvo
