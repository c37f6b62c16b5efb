#pragma once

// The two camera pages of the inventory, reached only by their routes on a
// platform that scans with the camera (the desktop scans through the
// keyboard wedge instead).
//
// The add-scanner page adds stock of each item the camera reads. In single
// mode a code stops the camera while it is looked up and while its item
// waits for a quantity in the review dialog; the camera runs again once the
// review closes, or at once when the code matches nothing. In multi mode
// each code adds one at once and the camera keeps running; every add the
// page sent is matched to its outcome by its request id, so three adds of
// one item under way at once count three. What the page added shows along
// the bottom as one chip per item, most recent first; each outcome shows in
// a banner for 3 s.
//
// The scanner page reads one code and hands it to its opener.

#include "features/inventory/domain/inventory_entities.h"
#include "features/inventory/view/inventory_scan_widgets.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AddProductTile;
class AppPillToggleBase;
class AppScannerGlassButton;
struct BarcodeCapture;
class CameraPreview;
class CameraScanController;
class CameraScanOverlay;
class InventoryBloc;
class KitLabel;
class ModalRoute;
class TimerHandle;

class InventoryAddScannerPage : public QWidget {
    Q_OBJECT
public:
    // The same code again inside this is the same scan.
    static constexpr std::chrono::milliseconds kRepeatWindow{2000};
    // How long one outcome's banner stands.
    static constexpr std::chrono::milliseconds kFeedbackFor{3000};
    // The hint's distance from the bottom edge, over the added bar or without it.
    static constexpr int kHintOverBar = 180;
    static constexpr int kHintAlone = 32;

    struct Entry {
        InventoryItemEntity item;
        qint64 quantity = 0;
    };
    struct Feedback {
        ScanFeedbackTone tone = ScanFeedbackTone::error;
        QString title;
        QString message;
        StrokeIcon icon{};
    };

    InventoryAddScannerPage(std::shared_ptr<InventoryBloc> bloc, std::shared_ptr<CameraScanController> camera,
                            std::function<void()> back, QWidget* parent = nullptr);
    ~InventoryAddScannerPage() override;

    [[nodiscard]] CameraScanController& camera() const { return *m_camera; }
    [[nodiscard]] CameraPreview* viewfinder() const { return m_preview; }
    [[nodiscard]] CameraScanOverlay* frame() const { return m_frame; }
    [[nodiscard]] AppPillToggleBase* modeToggle() const { return m_mode; }
    [[nodiscard]] AppScannerGlassButton* backButton() const { return m_backButton; }
    [[nodiscard]] AppScannerGlassButton* torchButton() const { return m_torch; }
    [[nodiscard]] bool isSingleMode() const { return m_single; }
    void setSingleMode(bool single);
    [[nodiscard]] bool torchOn() const { return m_torchOn; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isReviewing() const { return m_reviewing; }
    // In single mode the review dialog over the page, and the tile in it
    // where the item waits for a quantity (none otherwise).
    [[nodiscard]] ModalRoute* review() const;
    [[nodiscard]] AddProductTile* reviewTile() const;
    // Ends the review without an add, as its close button does.
    void closeReview();
    // What the page added, one entry per item, most recent first.
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }
    [[nodiscard]] std::vector<RecentScanChip*> addedChips() const;
    [[nodiscard]] const std::optional<Feedback>& feedback() const { return m_feedback; }
    [[nodiscard]] ScanFeedbackBanner* feedbackBanner() const { return m_feedbackBanner; }
    [[nodiscard]] KitLabel* hint() const { return m_hint; }
    [[nodiscard]] QWidget* addedBar() const { return m_bar; }

    // One detection as the camera reports it.
    void onDetect(const BarcodeCapture& capture);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> handleSingleScan(QString code);
    QCoro::Task<void> handleMultiScan(QString code);
    void startCamera();
    void toggleTorch();
    void onState();
    void addToSession(const InventoryItemEntity& item, qint64 quantity);
    void showFeedback(Feedback feedback);
    void showNotFound(const QString& code);
    [[nodiscard]] Feedback addedFeedback(const InventoryItemEntity& item, qint64 quantity) const;
    void rebuildBar();
    void place();

    std::shared_ptr<InventoryBloc> m_bloc;
    std::shared_ptr<CameraScanController> m_camera;
    std::function<void()> m_back;
    CameraPreview* m_preview = nullptr;
    CameraScanOverlay* m_frame = nullptr;
    QWidget* m_topBar = nullptr;
    AppScannerGlassButton* m_backButton = nullptr;
    AppPillToggleBase* m_mode = nullptr;
    AppScannerGlassButton* m_torch = nullptr;
    KitLabel* m_hint = nullptr;
    QPointer<ScanFeedbackBanner> m_feedbackBanner;
    QWidget* m_bar = nullptr;
    KitLabel* m_barTitle = nullptr;
    QWidget* m_chips = nullptr;
    QPointer<ModalRoute> m_reviewRoute;
    bool m_reviewing = false;

    bool m_single = true;
    bool m_torchOn = false;
    bool m_busy = false;
    bool m_started = false;
    std::vector<Entry> m_entries;
    // The adds this page sent, by request id, and the item of each.
    std::map<quint64, InventoryItemEntity> m_pending;
    QString m_lastCode;
    std::optional<qint64> m_lastCodeMicros;
    std::optional<Feedback> m_feedback;
    std::shared_ptr<TimerHandle> m_feedbackTimer;
};

class InventoryScannerPage : public QWidget {
    Q_OBJECT
public:
    // `done` gets the first code read, trimmed and not empty, or none when
    // the page is closed without one; it is called once.
    InventoryScannerPage(std::shared_ptr<CameraScanController> camera, std::function<void(std::optional<QString>)> done,
                         QWidget* parent = nullptr);
    ~InventoryScannerPage() override;

    [[nodiscard]] CameraScanController& camera() const { return *m_camera; }
    [[nodiscard]] AppScannerGlassButton* closeButton() const { return m_close; }
    [[nodiscard]] bool isDone() const { return m_done; }
    void onDetect(const BarcodeCapture& capture);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish(std::optional<QString> code);

    std::shared_ptr<CameraScanController> m_camera;
    std::function<void(std::optional<QString>)> m_onDone;
    CameraPreview* m_preview = nullptr;
    CameraScanOverlay* m_frame = nullptr;
    AppScannerGlassButton* m_close = nullptr;
    QWidget* m_chrome = nullptr;
    KitLabel* m_footer = nullptr;
    bool m_done = false;
    bool m_started = false;
};

} // namespace zarvo
