#pragma once

// The compact shell: content behind a snapping sheet that is dragged or
// toggled between half and nearly all of the height. The caller owns the
// controller, through which it reads and moves the sheet.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

class QScrollArea;

namespace zarvo {

class KitAnimation;
class KitGlyphButton;
class DraggableSheetLayout;

// The sheet's size as a share of its layout's height.
class DraggableSheetController : public QObject {
    Q_OBJECT
public:
    explicit DraggableSheetController(QObject* parent = nullptr);
    ~DraggableSheetController() override;

    // Whether a shown sheet listens to it.
    [[nodiscard]] bool isAttached() const { return !m_sheet.isNull(); }
    [[nodiscard]] double size() const { return m_size; }
    [[nodiscard]] bool isAnimating() const;
    // Moves the sheet at once (clamped to the sheet's range).
    void jumpTo(double size);
    // Moves it over `duration`, eased; a zero duration jumps.
    void animateTo(double size, std::chrono::milliseconds duration, const QEasingCurve& curve);

Q_SIGNALS:
    void sizeChanged(double size);

private:
    friend class DraggableSheetLayout;
    void attach(DraggableSheetLayout* sheet, double initial);
    void setSize(double size);
    QPointer<DraggableSheetLayout> m_sheet;
    double m_size = 0;
    KitAnimation* m_motion;
};

class DraggableSheetLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInitialSize = 0.6;
    static constexpr double kMinSize = 0.5;
    static constexpr double kMaxSize = 0.95;
    // At or above this share the sheet counts as unfolded.
    static constexpr double kExpandedFrom = 0.6;

    // Called with the layout, the sheet's scroll area and whether the sheet
    // is unfolded; returns the sheet's content. Returning the widget it
    // already shows keeps it as it is.
    using ContentBuilder = std::function<QWidget*(QWidget* context, QScrollArea* scroll, bool isExpanded)>;
    struct Args {
        DraggableSheetController* draggableController = nullptr;
        // Taken over; shown behind the sheet.
        QWidget* staticContent = nullptr;
        ContentBuilder sheetContentBuilder{};
    };
    explicit DraggableSheetLayout(Args args, QWidget* parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] double lastSeenSize() const { return m_lastSize; }
    // Folds or unfolds the sheet, as a tap on its strip does.
    void toggle();
    // The sheet's face and its strip's chevron.
    [[nodiscard]] QWidget* sheet() const;
    [[nodiscard]] KitGlyphButton* toggleButton() const { return m_chevron; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Face;
    void onSizeChanged(double size);
    void rebuild();
    void nameChevron();
    void placeSheet();
    Args m_args;
    Face* m_face;
    KitGlyphButton* m_chevron;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    bool m_expanded = false;
    double m_lastSize = 0;
    bool m_listening = false;
    // Set while a toggle's own animation runs: the strip shows where the
    // sheet is going, not the share it passes through.
    bool m_toggling = false;
};

} // namespace zarvo
