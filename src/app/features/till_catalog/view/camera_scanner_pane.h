#pragma once

// The till's camera scanner page: the camera picture filling the page with
// the scan frame, a header (back, the mode pill, the torch, the settings),
// and either the hint and a bar of the active tab's lines, or the product
// panel. In single mode each code stops the camera and opens the panel,
// where the price and quantity are typed on the keypad before the item goes
// into the cart; in continuous ("Multi") mode each code goes straight to
// the scanner holder and the camera keeps running. Camera and hardware
// scanner codes arrive through one arbiter over the camera adapter and the
// keyboard wedge; a hardware code goes to the scanner holder in either mode,
// as it does on the scanner view.

#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/catalog_entities.h"
#include "core/scanner/scanner_result.h"
#include "features/till_catalog/view/till_catalog_services.h"

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QFrame;
class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppScannerHeader;
class AppThumbCard;
class CameraPreview;
class CameraScanOverlay;
class CameraScannerAdapter;
class KitAnimation;
class KitLabel;
class AmountKeypad;
class ScannerPrefs;
template <class T>
class TypedEntry;
class TillScanInput;

class CameraScannerPane : public QWidget {
    Q_OBJECT
public:
    // A code held in front of the camera is taken again once this has passed.
    static constexpr std::chrono::milliseconds kRepeatWindow{2000};
    // The product panel slides in and out over this long (ease-out cubic).
    static constexpr std::chrono::milliseconds kPanelSlide{350};
    // How far the picture under the cart bar is blurred.
    static constexpr double kCartBarBlur = 12;

    CameraScannerPane(TillCatalogServices services, std::function<void()> back, QWidget* parent = nullptr);
    ~CameraScannerPane() override;

    [[nodiscard]] bool isSingleMode() const { return m_singleMode; }
    [[nodiscard]] bool soundOn() const { return m_soundOn; }
    [[nodiscard]] bool hapticsOn() const { return m_hapticsOn; }
    [[nodiscard]] bool panelShown() const { return m_panelItem.has_value(); }
    [[nodiscard]] const std::optional<PosItemEntity>& panelItem() const { return m_panelItem; }
    [[nodiscard]] std::optional<qint64> editedLine() const { return m_editedLine; }
    [[nodiscard]] double price() const { return m_price; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    // What the price and quantity tiles read, and the main button's text.
    [[nodiscard]] QString displayPrice() const;
    [[nodiscard]] QString displayQty() const;
    [[nodiscard]] QString mainButtonText() const;

    [[nodiscard]] AppScannerHeader* header() const { return m_header; }
    [[nodiscard]] AmountKeypad* keypad() const { return m_keypad; }
    [[nodiscard]] CameraScannerAdapter& camera() const { return *m_camera; }
    [[nodiscard]] CameraPreview* viewfinder() const { return m_viewPreview; }
    // The cart bar's cards, newest line first (none while the panel is open).
    [[nodiscard]] QList<AppThumbCard*> cartCards() const;
    // Where the panel stands between hidden (0) and shown (1).
    [[nodiscard]] double panelPosition() const { return m_panelPosition; }
    [[nodiscard]] bool hintShown() const;
    [[nodiscard]] QRect hintGeometry() const;
    [[nodiscard]] QRectF scanFrame() const;

    // What the panel's controls do.
    void setActiveField(KeypadMode field);
    void tapKey(const KeypadKey& key);
    void addToCart();
    void dismissPanel();
    void openCartLine(qint64 itemId);
    void removeCartLine(qint64 itemId);
    void toggleTorch();
    // The settings' three switches.
    void setContinuous(bool on);
    void setSound(bool on);
    void setHaptics(bool on);
    void openSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FieldTile;
    class SettingsSheet;
    class CartBarBackdrop;

    bool onCode(const QString& code, ScannerSource source);
    QCoro::Task<void> lookUp(QString code);
    void startCamera();
    void stopCamera();
    void openPanel(PosItemEntity item, double price, qint64 quantity, std::optional<qint64> editedLine);
    void syncFromKeypad();
    // Whether the panel may take this keypad text for its active field.
    [[nodiscard]] bool keypadTextFits(const QString& text) const;
    void refreshHeader();
    void refreshPanel();
    void rebuildCartBar();
    void place();
    [[nodiscard]] int cartBarHeight() const;
    [[nodiscard]] int hintTop(int headerHeight, int barHeight) const;
    void placePanel();
    void slidePanel(bool shown);
    void store(TypedEntry<bool>& (ScannerPrefs::*entry)(), bool on);

    TillCatalogServices m_services;
    std::function<void()> m_back;
    std::shared_ptr<CameraScannerAdapter> m_camera;
    std::unique_ptr<TillScanInput> m_input;
    bool m_singleMode = true;
    bool m_soundOn = true;
    bool m_hapticsOn = true;
    bool m_torchOn = false;
    bool m_started = false;

    std::optional<PosItemEntity> m_panelItem;
    std::optional<qint64> m_editedLine;
    double m_price = 0;
    // The cashier typed the price on the panel (else it is the item's or the line's).
    bool m_priceTyped = false;
    qint64 m_quantity = 1;
    KeypadMode m_activeField = KeypadMode::qty;
    QString m_keypadText;
    bool m_typingStarted = false;
    std::optional<QString> m_lastCode;
    std::optional<qint64> m_lastCodeAtMicros;

    CameraPreview* m_viewPreview = nullptr;
    QWidget* m_shade = nullptr;
    CameraScanOverlay* m_frame = nullptr;
    AppScannerHeader* m_header = nullptr;
    KitLabel* m_hint = nullptr;
    QScrollArea* m_cartBar = nullptr;
    CartBarBackdrop* m_cartBackdrop = nullptr;
    KitAnimation* m_slide = nullptr;
    double m_panelPosition = 0;
    QFrame* m_panel = nullptr;
    QWidget* m_panelHead = nullptr;
    QVBoxLayout* m_panelColumn = nullptr;
    FieldTile* m_priceTile = nullptr;
    FieldTile* m_qtyTile = nullptr;
    FieldTile* m_totalTile = nullptr;
    AmountKeypad* m_keypad = nullptr;
    AppActionButton* m_main = nullptr;
};

} // namespace zarvo
