#pragma once

// The pieces scan mode shows: the banner that says the scanner is listening
// (a pulsing dot, the words and Cancel), the banner a scanned code gets when
// it matches nothing (or any other short feedback about a scan), and one
// chip per add made from scan mode. Codes, prices and counts read left to
// right in both languages.

#include "features/inventory/domain/inventory_entities.h"
#include "ui/widgets/icon_helper.h"

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace zarvo {

class AppActionButton;
class AppPill;
class AppPulseDot;
class AppToolbarIconButton;
class KitLabel;

// Shown over scan mode while the page listens for codes.
class InventoryScanListeningBanner : public QWidget {
    Q_OBJECT
public:
    // One fade of the dot, and how far it fades.
    static constexpr std::chrono::milliseconds kPulseFade{900};
    static constexpr double kPulseLowest = 0.45;

    explicit InventoryScanListeningBanner(std::function<void()> onCancel, QWidget* parent = nullptr);

    [[nodiscard]] AppPulseDot* pulseDot() const { return m_dot; }
    [[nodiscard]] AppActionButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppPulseDot* m_dot = nullptr;
    KitLabel* m_text = nullptr;
    AppActionButton* m_cancel = nullptr;
};

enum class ScanFeedbackTone { success, error };

// A short word about one scan: an icon, a title and the message under it
// (a code, so it reads left to right), and a close button when it can be
// dismissed.
class ScanFeedbackBanner : public QWidget {
    Q_OBJECT
public:
    struct Args {
        ScanFeedbackTone tone = ScanFeedbackTone::error;
        QString title;
        QString message;
        StrokeIcon icon{};
        // Drawn over other content: filled with the tone, with a shadow.
        bool floating = false;
        std::function<void()> onDismiss{};
    };
    explicit ScanFeedbackBanner(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const { return m_args.title; }
    [[nodiscard]] QString message() const { return m_args.message; }
    [[nodiscard]] AppToolbarIconButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QColor toneColor() const;
    Args m_args;
    AppToolbarIconButton* m_dismiss = nullptr;
};

// A magnifier struck through: nothing was found.
[[nodiscard]] StrokeIcon inventorySearchOffGlyph();

// One add made from scan mode: the item, its barcode, its price and the
// quantity added.
class RecentScanChip : public QWidget {
    Q_OBJECT
public:
    struct Args {
        InventoryItemEntity item;
        qint64 quantity = 0;
        std::optional<int> width{};
        // White texts and stronger tints, over a dark picture.
        bool onDark = false;
    };
    explicit RecentScanChip(Args args, QWidget* parent = nullptr);

    [[nodiscard]] qint64 itemId() const { return m_args.item.itemId; }
    [[nodiscard]] QString nameText() const;
    // The barcode as shown (a left-to-right isolate), empty when the item has none.
    [[nodiscard]] QString barcodeText() const;
    // "×" and the quantity, as a left-to-right isolate.
    [[nodiscard]] QString quantityText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    KitLabel* m_name = nullptr;
    KitLabel* m_barcode = nullptr;
    AppPill* m_quantity = nullptr;
};

// `text` as one left-to-right run inside text of either direction.
[[nodiscard]] QString inventoryLtrIsolate(const QString& text);

} // namespace zarvo
