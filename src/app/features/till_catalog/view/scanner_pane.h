#pragma once

// The till's scanner view. ScannerOverlay stands in for the catalogue pane
// while the scanner view is chosen: it takes keyboard-wedge codes for the
// scanner holder, flashes each outcome, and closes on Escape. Inside it,
// ScannerPane shows the active tab's lines: an empty state, or a header
// card over the lines (a table with the totals under it when wide, cards
// when compact). A tap selects a line; a close mark removes it.

#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till_catalog/view/till_catalog_services.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace zarvo {

class AppDataGrid;
class Halalas;
class TillScanInput;

// The four amounts under the table: subtotal, the discount (only above 0,
// in the error colour), tax and total.
class ScannerTotalsSection : public QWidget {
    Q_OBJECT
public:
    ScannerTotalsSection(Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent = nullptr);
    // The boxes' labels and amounts as shown, in order.
    [[nodiscard]] QStringList boxTexts() const { return m_texts; }

private:
    QStringList m_texts;
};

// The lines of the active tab: seven columns when wide, one card a line
// when compact.
class ScannerItemsView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<PosCartLineEntity> lines;
        std::function<void(int position)> onSelect;
        std::function<void(qint64 itemId)> onRemove;
        int selected = -1;
        bool compact = false;
    };
    ScannerItemsView(Args args, Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent = nullptr);
    ~ScannerItemsView() override;

    // Wide only.
    [[nodiscard]] AppDataGrid* grid() const { return m_grid; }
    [[nodiscard]] ScannerTotalsSection* totals() const { return m_totals; }
    // Compact only: the cards in the lines' order.
    [[nodiscard]] const QList<QWidget*>& cards() const { return m_cards; }
    // What a line's total reads (two decimals).
    [[nodiscard]] static QString totalText(const PosCartLineEntity& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Args m_args;
    AppDataGrid* m_grid = nullptr;
    ScannerTotalsSection* m_totals = nullptr;
    QList<QWidget*> m_cards;
};

class ScannerPane : public QWidget {
    Q_OBJECT
public:
    ScannerPane(TillCatalogServices services, bool compact, bool cameraOffered, QWidget* parent = nullptr);

    [[nodiscard]] bool showsEmptyState() const { return m_items == nullptr; }
    [[nodiscard]] ScannerItemsView* items() const { return m_items; }
    // The line the view focuses: the tab's selected item's, else the last.
    [[nodiscard]] static int selectedPosition(const std::vector<PosCartLineEntity>& lines, std::optional<qint64> selected);

private:
    void rebuild();
    void openCamera();

    TillCatalogServices m_services;
    bool m_compact;
    bool m_cameraOffered;
    QVBoxLayout* m_root = nullptr;
    QPointer<QWidget> m_body;
    ScannerItemsView* m_items = nullptr;
};

class ScannerOverlay : public QWidget {
    Q_OBJECT
public:
    // Repeats of one wedge code this close together are one scan.
    static constexpr std::chrono::milliseconds kRepeatWindow{450};

    ScannerOverlay(TillCatalogServices services, bool compact, bool cameraOffered, QWidget* parent = nullptr);
    ~ScannerOverlay() override;

    [[nodiscard]] ScannerPane* pane() const { return m_pane; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismiss();
    void onScannerState();

    TillCatalogServices m_services;
    ScannerPane* m_pane = nullptr;
    std::unique_ptr<TillScanInput> m_input;
};

} // namespace zarvo
