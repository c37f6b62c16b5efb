#pragma once

// Toggles, button groups and special buttons: the segmented pill toggle, the
// joined icon group, slide-to-confirm, the filter button, the corner action,
// the modal close button, the biometric button and the PDF print button.

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "core/services/printable_pdf.h"
#include "ui/widgets/kit_tap_target.h"

#include <QList>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

class DocumentFetcher;
class KitAnimation;

// ---- AppPillToggle ----

// A segment's content: a text, a glyph, or both in a row.
struct PillContent {
    QString text;
    StrokeIcon icon{};
};

// Corner radii of one segment's fill, by physical side.
struct SegmentCorners {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    bool operator==(const SegmentCorners&) const = default;
};

class AppPillToggleBase : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QList<std::pair<QVariant, PillContent>> segments;
        QVariant selected;
        std::function<void(const QVariant&)> onChanged;
        double height = 30;
        std::optional<double> minWidth{};
        double segmentPadding = 16;
        double radius = 8;
        double borderWidth = 1.5;
        std::optional<QColor> trackColor{};
        std::optional<QColor> borderColor{};
        std::optional<QColor> selectedColor{};
        std::optional<QColor> selectedForeground{};
        std::optional<QColor> unselectedForeground{};
    };
    explicit AppPillToggleBase(Args args, QWidget* parent = nullptr);

    void setSelected(const QVariant& selected);
    [[nodiscard]] const QVariant& selected() const { return m_args.selected; }
    [[nodiscard]] QList<KitTapTarget*> segments() const { return m_segments; }
    // How selected segment `index` is drawn now: 0 … 1, easing over 200 ms.
    [[nodiscard]] double selectionLevel(int index) const;
    // The rounding of segment `index`: inner sides only, the track clips the
    // outer ones; the same physical corners in both reading directions.
    [[nodiscard]] SegmentCorners cornersOf(int index) const;
    // The radius the track clips its content to.
    [[nodiscard]] double clipRadius() const;
    [[nodiscard]] double segmentRadius() const;
    [[nodiscard]] QColor trackColor() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor foregroundOf(bool selected) const;
    [[nodiscard]] QColor fillOf(bool selected) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] double contentWidth(int index) const;
    void place();
    Args m_args;
    QList<KitTapTarget*> m_segments;
};

template <class T>
class AppPillToggle : public AppPillToggleBase {
public:
    struct TypedArgs {
        QList<std::pair<T, PillContent>> segments;
        T selected;
        std::function<void(const T&)> onChanged;
        double height = 30;
        std::optional<double> minWidth{};
    };
    explicit AppPillToggle(TypedArgs a, QWidget* parent = nullptr) : AppPillToggleBase(convert(std::move(a)), parent) {}
    static Args convert(TypedArgs a)
    {
        Args out;
        for (const auto& [value, content] : a.segments) {
            out.segments.append({QVariant::fromValue(value), content});
        }
        out.selected = QVariant::fromValue(a.selected);
        out.onChanged = [f = a.onChanged](const QVariant& v) { f(v.value<T>()); };
        out.height = a.height;
        out.minWidth = a.minWidth;
        return out;
    }
};

// ---- AppIconButtonGroup ----

struct AppIconButtonGroupItem {
    StrokeIcon icon;
    QString tooltip;
    std::function<void()> onTap{};
    bool enabled = true;
    bool loading = false;
};

class AppIconButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit AppIconButtonGroup(QList<AppIconButtonGroupItem> items, QWidget* parent = nullptr);
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QList<KitTapTarget*> segments() const { return m_segments; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AppIconButtonGroupItem> m_items;
    QList<KitTapTarget*> m_segments;
};

// ---- AppSlideAction ----

// Slide-to-confirm: the thumb must travel 90 % of a track that has travel at
// all; a release anywhere short snaps it back. Arrow keys move the thumb by a
// tenth, Enter or Space releases it.
class AppSlideAction : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 48;
    struct Args {
        QString label;
        std::function<void()> onComplete;
        std::optional<QColor> color{};
        std::optional<QColor> foreground{};
        bool enabled = true;
        bool loading = false;
    };
    explicit AppSlideAction(Args args, QWidget* parent = nullptr);
    [[nodiscard]] double offset() const { return m_offset; }
    [[nodiscard]] double maxOffset() const;
    // The thumb in widget coordinates (mirrored in right-to-left).
    [[nodiscard]] QRectF thumbRect() const;
    [[nodiscard]] double contentOpacity() const { return m_args.enabled || m_args.loading ? 1.0 : 0.6; }
    // The track, and the label and thumb over it: the given foreground, else
    // whichever of on-surface and on-primary reads better on the track (the
    // light on-surface of a dark theme vanishes on its light primary).
    [[nodiscard]] QColor trackColor() const;
    [[nodiscard]] QColor foregroundColor() const;
    // Moves the thumb by a drag of `dx` (physical pixels, mirrored for RTL).
    void dragBy(double dx);
    void release();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] bool canDrag() const { return m_args.enabled && !m_args.loading; }
    Args m_args;
    double m_offset = 0;
    std::optional<double> m_lastX;
    QWidget* m_loader = nullptr;
};

// ---- AppFilterButton ----

class AppFilterButton : public AppActionButton {
    Q_OBJECT
public:
    AppFilterButton(std::function<void()> onTap, int count, bool compact = false, QWidget* parent = nullptr);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] BarBadge* badge() const { return m_badge; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_count;
    BarBadge* m_badge = nullptr;
};

// ---- AppFab ----

class AppFab : public KitTapTarget {
    Q_OBJECT
public:
    AppFab(StrokeIcon icon, std::function<void()> onTap, const QString& tooltip, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_icon;
};

// ---- FloatingActionButtons ----

// A page's corner stack: the tickets' chat above a refresh of the page. The
// chat button shows only when it has an opener; while the tickets hold
// unread chats, red rings ripple out around it. A refresh runs the chat's
// restart (when given) and then the page's reload, and the button stays busy
// until the reload ends: a second press meanwhile does nothing.
class FloatingActionButtons : public QWidget {
    Q_OBJECT
public:
    using Reload = std::function<QCoro::Task<void>()>;
    struct Args {
        Reload reload;
        std::function<void()> openChat{};
        // Restarts the chat's stream and fetches its tickets again.
        std::function<void()> restartChat{};
        bool unread = false;
    };
    static constexpr int kButton = 56;
    static constexpr int kGap = 10;
    static constexpr int kRings = 5;
    static constexpr double kRingFrom = 50;
    static constexpr double kRingTo = 70;
    static constexpr std::chrono::milliseconds kRippleCycle{4500};

    explicit FloatingActionButtons(Args args, QWidget* parent = nullptr);
    ~FloatingActionButtons() override;

    // A reload that ends when the call returns.
    [[nodiscard]] static Reload reloadOf(std::function<void()> reload);

    void setUnread(bool unread);
    [[nodiscard]] bool hasUnread() const { return m_args.unread; }
    [[nodiscard]] KitTapTarget* chatButton() const { return m_chat; }
    [[nodiscard]] KitTapTarget* refreshButton() const { return m_refresh; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    // The rings drawn around the chat button now: none without unread chats
    // (or without a chat button); their radii from the inner to the outer.
    [[nodiscard]] int ringCount() const;
    [[nodiscard]] QList<double> ringRadii() const;
    // Keeps the stack in the bottom end corner of `host`, `inset` in from its
    // edges, above the host's other children; its rings stand under it.
    void pinTo(QWidget* host, int inset = 16);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QCoro::Task<void> runRefresh();
    void place();
    void placeRings();
    void updateRipple();

    Args m_args;
    KitTapTarget* m_chat = nullptr;
    KitTapTarget* m_refresh = nullptr;
    QPointer<QWidget> m_rings;
    KitAnimation* m_ripple = nullptr;
    QPointer<QWidget> m_host;
    int m_inset = 16;
    bool m_refreshing = false;
};

// ---- AppModalCloseButton ----

// Refuses to close a modal that is busy.
class AppModalCloseButton : public KitTapTarget {
    Q_OBJECT
public:
    explicit AppModalCloseButton(std::function<void()> onClose, QWidget* parent = nullptr);
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onClose;
};

// ---- BiometricButton ----

enum class BiometricKind { face, fingerprint, other };

class BiometricButton : public KitTapTarget {
    Q_OBJECT
public:
    BiometricButton(QList<BiometricKind> available, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] bool isFace() const { return m_face; }
    // The glyph's colour: the light grey on a dark page; on a light page,
    // where that grey all but vanishes, the muted text colour of the scheme.
    [[nodiscard]] QColor glyphColor() const;
    [[nodiscard]] QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_face;
};

// ---- PdfPrintAction ----

// Fetches a PDF through the fetcher it is handed and gives its bytes to the
// system print dialog. Only https addresses on the back-end's own hosts are
// fetched, without any bearer token, within a time-out and a size cap, and
// only a body that is a PDF reaches the printer. Nothing is shown on
// failure; the button is ready again.
class PdfPrintAction : public KitTapTarget {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = kPrintableMaxBytes;
    static constexpr std::chrono::milliseconds kTimeout = kPrintableTimeout;

    PdfPrintAction(QString url, std::shared_ptr<DocumentFetcher> fetcher, QWidget* parent = nullptr);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

Q_SIGNALS:
    // One print run ended (printed or not).
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void print();
    QString m_url;
    std::shared_ptr<DocumentFetcher> m_fetcher;
    bool m_busy = false;
    QWidget* m_spinner = nullptr;
};

} // namespace zarvo
