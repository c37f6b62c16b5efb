#pragma once

// The one entry point for every modal: dialogs, bottom sheets, side sheets
// and the adaptive modal that picks one of those by window size. Each opens
// on the modal host of the caller's window and returns its result:
//
//   auto picked = co_await AppModal::adaptive<QString>(this, content, {.title = u"Printer"_s});
//   if (!self) co_return; // the opener may be gone
//
// Content closes its own modal with AppModal::close(widgetInside, value).

#include "ui/layout/insets.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/modal_host.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QStackedLayout;

namespace zarvo {

enum class ModalShape { adaptive, dialog, bottomSheet, sideSheet, alertDialog, persistentSheet };
enum class ModalCloseStyle { boxed, glyph, frameCircle };
enum class ModalFrame { standard, roomy, hosted };
enum class SideSheetSide { start, end };

[[nodiscard]] QString toString(ModalShape shape);
[[nodiscard]] QString toString(ModalCloseStyle style);
[[nodiscard]] QString toString(ModalFrame frame);
[[nodiscard]] QString toString(SideSheetSide side);

// A dialog width its owner may change while the dialog is open (a tab that
// needs more room); the dialog animates to each new value.
class ModalWidth : public QObject {
    Q_OBJECT
public:
    explicit ModalWidth(double value, QObject* parent = nullptr) : QObject(parent), m_value(value) {}
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value)
    {
        if (value != m_value) {
            m_value = value;
            Q_EMIT changed(value);
        }
    }

Q_SIGNALS:
    void changed(double value);

private:
    double m_value;
};

// The words of a modal's header in one language.
struct ModalTitleWords {
    QString title;
    QString titleSuffix;
    QString titleHighlight;
    std::optional<QString> subtitle;
};
// Words the header in the language around `context`; the header reads it
// when it is shown and again whenever that language changes.
using ModalTitleReader = std::function<ModalTitleWords(const QWidget* context)>;

// What frames a modal's content: the header when there is a title.
struct ModalFrameOptions {
    std::optional<QString> title;
    // Takes the place of the fixed title, suffix, highlight and subtitle, so
    // an open modal's header follows a language change.
    ModalTitleReader worded;
    // The title in each language, its `highlight` (if any) the accented part
    // in both.
    void setTitle(const QString& english, const QString& arabic, const QString& englishHighlight = {},
                  const QString& arabicHighlight = {});
    [[nodiscard]] bool hasTitle() const { return title.has_value() || bool(worded); }
    QString titleSuffix;
    std::optional<int> titleHighlightWords;
    // A part of the title accented in place of its last words.
    QString titleHighlight;
    std::optional<QString> headerSubtitle;
    bool headerDivider = false;
    bool showCloseButton = true;
};

struct DialogOptions : ModalFrameOptions {
    std::optional<QColor> backgroundColor;
    std::optional<QColor> barrierColor;
    bool barrierDismissible = true;
    std::optional<double> maxWidth;
    std::optional<double> minWidth;
    std::optional<double> heightFraction;
    double maxHeightFraction = 0.9;
    QPointer<ModalWidth> width;
};

struct SheetOptions : ModalFrameOptions {
    QWidget* headerAction = nullptr;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> barrierColor;
    bool isDismissible = true;
    bool enableDrag = true;
    std::optional<bool> showDragHandle;
    std::optional<double> heightFraction;
    double maxHeightFraction = 0.9;
};

struct SideSheetOptions : ModalFrameOptions {
    std::optional<QString> semanticLabel;
    SideSheetSide side = SideSheetSide::end;
    double widthFraction = 0.4;
    double maxWidth = 520;
    std::optional<double> heightFraction;
    double borderRadius = 0;
    double margin = 0;
    bool barrierDismissible = true;
    std::optional<QColor> barrierColor;
    std::optional<QColor> backgroundColor;
};

struct AdaptiveModalOptions : ModalFrameOptions {
    ModalShape desktop = ModalShape::sideSheet;
    std::optional<bool> expanded; // none: not the compact tier
    std::optional<QColor> backgroundColor;
    std::optional<QColor> barrierColor;
    bool barrierDismissible = true;
    std::optional<double> heightFraction;
    double maxHeightFraction = 0.9;
    std::optional<double> maxWidth;
    QPointer<ModalWidth> width;
    std::optional<bool> showDragHandle;
    SideSheetSide side = SideSheetSide::end;
    double widthFraction = 0.4;
    double borderRadius = 0;
    double margin = 0;
    std::optional<QString> semanticLabel;
};

// Minimum and maximum sizes of a box.
struct BoxConstraints {
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0;
    double maxHeight = std::numeric_limits<double>::infinity();
    [[nodiscard]] double constrainWidth(double w) const { return std::clamp(w, minWidth, std::max(minWidth, maxWidth)); }
    [[nodiscard]] double constrainHeight(double h) const
    {
        return std::clamp(h, minHeight, std::max(minHeight, maxHeight));
    }
    bool operator==(const BoxConstraints&) const = default;
};

// The size rules of each shape, for a window of a given size.
namespace ModalLayout {
inline constexpr double kDialogInset = 24;
inline constexpr double kDialogRadius = 24;
inline constexpr double kSheetRadius = 28;

[[nodiscard]] double defaultDialogMaxWidth(WindowSize tier);
[[nodiscard]] ModalShape resolveShape(ModalShape shape, bool compactLayout);
// `width`: the current value of the dialog's width listenable.
[[nodiscard]] BoxConstraints dialogConstraints(const DialogOptions& options, QSizeF media, double keyboardInset,
                                               std::optional<double> width);
// The dialog's rectangle for a content size, centred, inside the 24 inset.
[[nodiscard]] QRectF placeDialog(const BoxConstraints& limits, QSizeF content, const QRectF& window);
[[nodiscard]] BoxConstraints sheetConstraints(const SheetOptions& options, QSizeF media, double keyboardInset);
// At the bottom: the full width below 920, else the content's width, centred.
[[nodiscard]] QRectF placeSheet(const BoxConstraints& limits, QSizeF content, const QRectF& window);
[[nodiscard]] bool sideSheetFloats(const SideSheetOptions& options);
// The panel of a side sheet; `safe` is the window's system insets.
[[nodiscard]] QRectF placeSideSheet(const SideSheetOptions& options, bool rtl, const QRectF& window,
                                    const EdgeInsets& safe = {});
// Whether the docked panel touches the window's left edge.
[[nodiscard]] bool sideSheetOnLeft(SideSheetSide side, bool rtl);
// The spotlight card: exactly the anchor's width, at most the screen less
// the padding and 32 high.
[[nodiscard]] BoxConstraints anchorConstraints(const QRectF& anchor, QSizeF screen, const EdgeInsets& padding);
// The card's top-left: the anchor's, moved as little as needed to keep 16
// inside the padding (the start bound wins when the card is too big).
[[nodiscard]] QPointF anchorPosition(const QRectF& anchor, QSizeF screen, const EdgeInsets& padding, QSizeF card);
// What the in-app keyboard covers at the bottom of the window.
[[nodiscard]] double keyboardInset(const QWidget* context);
} // namespace ModalLayout

// The dialog shape of paged sheets.
struct AppPagedDialogType {
    double width = 560;
    std::optional<double> wideWidth;
    static constexpr double kWideBreakpoint = 1400;
    static constexpr double kClearance = 48;
    static constexpr double kMinHeight = 360;

    struct Layout {
        double width;
        double maxHeight;
        bool operator==(const Layout&) const = default;
    };
    [[nodiscard]] Layout layoutModal(QSizeF screen) const;
    bool operator==(const AppPagedDialogType&) const = default;
};

// The look a paged flow takes: its resolved shape, motion, corners and how
// it can be dragged away.
struct PagedModalType {
    ModalShape shape = ModalShape::dialog; // dialog, bottomSheet, sideSheet or alertDialog
    std::chrono::milliseconds enterDuration{300};
    std::chrono::milliseconds exitDuration{250};
    double radius = 16;
    bool dragToDismiss = false;
    // The dialog's sizes, when a page asks for its own.
    std::optional<AppPagedDialogType> dialog;

    [[nodiscard]] static PagedModalType bottomSheet();
    [[nodiscard]] static PagedModalType standardDialog(std::optional<AppPagedDialogType> sizes = std::nullopt);
    [[nodiscard]] static PagedModalType sideSheet();
    [[nodiscard]] static PagedModalType alertDialog();
    bool operator==(const PagedModalType&) const = default;
};

// Builds the pages of a paged flow for the flow's own panel.
using ModalPagesBuilder = std::function<QList<QWidget*>(QWidget* context)>;
using PagedModalTypeBuilder = std::function<PagedModalType(QWidget* context)>;

struct PagedModalOptions {
    ModalShape shape = ModalShape::adaptive;
    PagedModalTypeBuilder modalTypeBuilder;
    std::optional<bool> barrierDismissible; // none: true
    std::optional<bool> showDragHandle;     // none: on bottom sheets only
};

// The pages of an open paged flow: one shown at a time; content moves
// between them through PagedModal::of(widgetInside).
class PagedModal : public QWidget {
    Q_OBJECT
public:
    PagedModal(QList<QWidget*> pages, bool dragHandle, QWidget* parent = nullptr);
    [[nodiscard]] static PagedModal* of(const QWidget* inside);
    [[nodiscard]] int pageIndex() const;
    [[nodiscard]] int pageCount() const;
    [[nodiscard]] QWidget* currentPage() const;
    // Out-of-range indices do nothing and answer false.
    bool showPage(int index);
    bool next() { return showPage(pageIndex() + 1); }
    bool previous() { return showPage(pageIndex() - 1); }

    // A page change slides the page shown out towards the reading start
    // and the next one in from the end (the other way round going back);
    // none under reduced motion.
    static constexpr std::chrono::milliseconds kPageSlide{300};
    struct PageSlide {
        double progress; // eased, 0..1
        // Each page's left edge in the pages' box.
        double outgoingX;
        double incomingX;
    };
    [[nodiscard]] std::optional<PageSlide> pageSlide() const;

Q_SIGNALS:
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Slide;
    QStackedLayout* m_stack;
    QPointer<Slide> m_slide;
};

// One choice of an action sheet; `value` is what the sheet closes with.
struct ModalAction {
    QString label;
    std::any value;
    bool destructive = false;
    bool isDefault = false;
};

struct ActionSheetOptions {
    QList<ModalAction> actions;
    std::optional<ModalAction> cancel;
    std::optional<QString> title;
    std::optional<QString> message;
};

class AppPersistentSheet;
struct AppPersistentSheetOptions;

class AppModal {
public:
    // Open and hand back the route; the typed forms below await its result.
    // `adaptive` throws UnsupportedError for persistentSheet before opening
    // anything.
    static ModalRoute* openDialog(QWidget* context, QWidget* child, DialogOptions options = {});
    static ModalRoute* openSheet(QWidget* context, QWidget* child, SheetOptions options = {});
    static ModalRoute* openSideSheet(QWidget* context, QWidget* child, SideSheetOptions options = {});
    static ModalRoute* openAdaptive(QWidget* context, QWidget* child, AdaptiveModalOptions options = {});

    template <class T = std::any>
    static QCoro::Task<std::optional<T>> dialog(QWidget* context, QWidget* child, DialogOptions options = {})
    {
        return resultAs<T>(openDialog(context, child, std::move(options))->result());
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> sheet(QWidget* context, QWidget* child, SheetOptions options = {})
    {
        return resultAs<T>(openSheet(context, child, std::move(options))->result());
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> sideSheet(QWidget* context, QWidget* child, SideSheetOptions options = {})
    {
        return resultAs<T>(openSideSheet(context, child, std::move(options))->result());
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> adaptive(QWidget* context, QWidget* child, AdaptiveModalOptions options = {})
    {
        return resultAs<T>(openAdaptive(context, child, std::move(options))->result());
    }

    // The look of a paged flow for a shape; throws UnsupportedError for
    // persistentSheet.
    [[nodiscard]] static PagedModalType pagedTypeFor(const QWidget* context, ModalShape shape);
    // A paged flow: its pages one at a time, in the modal type from the
    // builder, else from the shape.
    static ModalRoute* openPagedRaw(QWidget* context, const ModalPagesBuilder& pages, PagedModalOptions options = {});
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> pagedRaw(QWidget* context, const ModalPagesBuilder& pages,
                                                  PagedModalOptions options = {})
    {
        return resultAs<T>(openPagedRaw(context, pages, std::move(options))->result());
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> paged(QWidget* context, const ModalPagesBuilder& pages,
                                               ModalShape shape = ModalShape::adaptive,
                                               std::optional<bool> barrierDismissible = std::nullopt,
                                               PagedModalTypeBuilder modalTypeBuilder = {})
    {
        return pagedRaw<T>(context, pages, {shape, std::move(modalTypeBuilder), barrierDismissible, std::nullopt});
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> pagedPage(QWidget* context, std::function<QWidget*(QWidget*)> page,
                                                   ModalShape shape = ModalShape::adaptive,
                                                   PagedModalTypeBuilder modalTypeBuilder = {})
    {
        ModalPagesBuilder pages = [page = std::move(page)](QWidget* c) { return QList<QWidget*>{page(c)}; };
        return pagedRaw<T>(context, pages, {shape, std::move(modalTypeBuilder), std::nullopt, std::nullopt});
    }

    // A platform-style action sheet rising from the bottom: title, message,
    // the actions, then the separate cancel action. Closes with the chosen
    // action's value; none when dismissed.
    static ModalRoute* openActionSheet(QWidget* context, ActionSheetOptions options);
    // The sheet's surface alone (the gallery draws it in place).
    [[nodiscard]] static QWidget* actionSheetPanel(const ActionSheetOptions& options);
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> actionSheet(QWidget* context, ActionSheetOptions options)
    {
        return resultAs<T>(openActionSheet(context, std::move(options))->result());
    }

    // The in-page sheet (not a route): peeks at 150, opens to 0.85. The
    // caller places it over its own content.
    [[nodiscard]] static AppPersistentSheet* persistentSheet(AppPersistentSheetOptions options,
                                                             QWidget* parent = nullptr);

    // Closes the modal that holds `inside` with a value (or none).
    template <class T>
    static bool close(const QWidget* inside, T value)
    {
        ModalRoute* route = ModalRoute::of(inside);
        return route && route->close(std::any(std::move(value)));
    }
    static bool dismiss(const QWidget* inside);

    // The outline colour at 0.3: the light barrier of edit modals and forms.
    [[nodiscard]] static QColor outlineBarrier(const QWidget* context);

    // The content framed with the header when a title is given (a 20 gap,
    // the header, the content), else the content alone.
    [[nodiscard]] static QWidget* framed(const ModalFrameOptions& frame, QWidget* content, QWidget* headerAction,
                                         bool expand);

    template <class T>
    static QCoro::Task<std::optional<T>> resultAs(ModalResultFuture future)
    {
        std::optional<std::any> value = co_await future;
        if (!value) {
            co_return std::nullopt;
        }
        if constexpr (std::is_same_v<T, std::any>) {
            co_return *value;
        } else {
            if (const T* typed = std::any_cast<T>(&*value)) {
                co_return *typed;
            }
            co_return std::nullopt;
        }
    }
};

} // namespace zarvo
