#pragma once

// The terminal's printer settings ("Printer Settings"): this device's default
// printer (chosen from the system's printers or added by IPv4 address),
// automatic receipt printing, a test print, clearing the printer, and the
// printers bound to preparing locations with their aliases, papers and roll
// widths. Every action takes effect at once; there is no save button.

#include "features/admin/domain/printer_config_modal.h"
#include "features/printing/application/printer_config_cubit.h"
#include "ui/widgets/kit_tap_target.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppInput;
class AppModalHeader;
class KitLabel;
class KitSizeTransition;
class ModalBusyLock;
class ModalRoute;
class ScannerSwitch;
class ZarvoBanner;

// The settings screens' seam for it (registered as PrinterConfigModal).
class PrinterConfigModalImpl final : public PrinterConfigModal {
public:
    PrinterConfigModalImpl(std::shared_ptr<ThermalPrinterServiceContract> service,
                           std::shared_ptr<PrinterConfigDatasource> settings);
    // Opens the modal over `context` (a widget) and completes when it is closed.
    QCoro::Task<void> show(QObject* context) override;
    // Opens it over the given service and settings; its route.
    static ModalRoute* open(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                            std::shared_ptr<PrinterConfigDatasource> settings);

private:
    std::shared_ptr<ThermalPrinterServiceContract> m_service;
    std::shared_ptr<PrinterConfigDatasource> m_settings;
};

// A printer's connection: its label ("System", "Network", "USB", "Built-in").
[[nodiscard]] QString connectionLabel(const QWidget* context, const QString& connectionType);
// "name · label".
[[nodiscard]] QString printerCaption(const QWidget* context, const QString& name, const QString& connectionType);

// One printer of the overview: icon, title over subtitle, paper chip, rename
// and (for a location) remove.
class PrinterRowTile : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString subtitle;
        QString connectionType;
        PaperSet papers;
        std::function<void()> onRename;
        std::function<void()> onRemove; // none: no remove button
    };
    explicit PrinterRowTile(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] QWidget* paperChip() const { return m_papers; }
    [[nodiscard]] KitTapTarget* renameButton() const { return m_rename; }
    [[nodiscard]] KitTapTarget* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitLabel* m_title = nullptr;
    KitLabel* m_subtitle = nullptr;
    QWidget* m_papers = nullptr;
    KitTapTarget* m_rename = nullptr;
    KitTapTarget* m_remove = nullptr;
};

// One printer of the choose pane: selected when its url is the default printer's.
// A tile lives as long as its printer is listed: the list read again changes
// it in place, so a press that began on it, and a screen reader's handle on
// it, outlast the reading.
class DiscoveryTile : public KitTapTarget {
    Q_OBJECT
public:
    DiscoveryTile(DiscoveredPrinter printer, QString shownName, bool selected,
                  std::function<void(const DiscoveredPrinter&)> onChoose, QWidget* parent = nullptr);
    // The same printer (same url and connection) as it is listed now.
    void present(DiscoveredPrinter printer, const QString& shownName, bool selected);
    [[nodiscard]] const DiscoveredPrinter& printer() const { return m_printer; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] KitLabel* nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSelection();

    DiscoveredPrinter m_printer;
    bool m_selected;
    KitLabel* m_name = nullptr;
    KitLabel* m_caption = nullptr;
    // The icon box in its two tints, the tick and the empty radio: the
    // selection shows one of each.
    QWidget* m_iconChosen = nullptr;
    QWidget* m_iconPlain = nullptr;
    QWidget* m_tick = nullptr;
    QWidget* m_radio = nullptr;
};

// The modal's content.
class PrinterConfigContent : public QWidget {
    Q_OBJECT
public:
    PrinterConfigContent(std::shared_ptr<ThermalPrinterServiceContract> service,
                         std::shared_ptr<PrinterConfigDatasource> settings, QWidget* parent = nullptr);
    ~PrinterConfigContent() override;

    [[nodiscard]] PrinterConfigCubit& cubit() const { return *m_cubit; }
    [[nodiscard]] AppModalHeader* header() const { return m_header; }
    [[nodiscard]] AppInput* ipField() const { return m_ip; }
    [[nodiscard]] AppActionButton* addIpButton() const { return m_addIp; }
    [[nodiscard]] AppActionButton* testButton() const { return m_test; }
    [[nodiscard]] AppActionButton* changeButton() const { return m_change; }
    [[nodiscard]] AppActionButton* clearButton() const { return m_clear; }
    [[nodiscard]] AppActionButton* selectButton() const { return m_select; }
    [[nodiscard]] ScannerSwitch* autoPrintSwitch() const { return m_switch; }
    [[nodiscard]] KitTapTarget* backButton() const { return m_back; }
    [[nodiscard]] KitTapTarget* addIpLink() const { return m_addIpLink; }
    [[nodiscard]] KitTapTarget* refreshLink() const { return m_refreshLink; }
    [[nodiscard]] QList<DiscoveryTile*> discoveryTiles() const;
    [[nodiscard]] QList<PrinterRowTile*> locationRows() const;
    [[nodiscard]] PrinterRowTile* deviceRow() const { return m_deviceRow; }
    [[nodiscard]] QWidget* overviewPane() const { return m_overview; }
    [[nodiscard]] QWidget* choosePane() const { return m_choose; }
    // The banner texts shown now, empty when none.
    [[nodiscard]] QString ipErrorText() const;
    [[nodiscard]] QString testMessageText() const;
    [[nodiscard]] QString notSavedText() const;
    [[nodiscard]] bool actionsInOneRow() const { return m_actionsRow; }

    // Opens the edit form for a printer and redraws after a save.
    void editPrinter(QString name, QString url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void render();
    void renderDevice(const PrinterConfigState& s);
    void renderTestButton(const PrinterConfigState& s);
    void renderLocations(const PrinterConfigState& s);
    void renderChooseList(const PrinterConfigState& s);
    // The tiles as `s` lists its printers: a listed printer keeps its tile.
    void placeTiles(const PrinterConfigState& s);
    void renderBanners(const PrinterConfigState& s);
    void placeActions();
    [[nodiscard]] QString displayName(const QString& url, const QString& name) const;

    std::shared_ptr<PrinterConfigCubit> m_cubit;
    std::shared_ptr<PrinterConfigDatasource> m_settings;
    std::optional<PrinterConfigState> m_shown;
    ModalBusyLock* m_lock = nullptr;
    AppModalHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    KitSizeTransition* m_bodySize = nullptr;
    QWidget* m_overview = nullptr;
    QWidget* m_choose = nullptr;
    QVBoxLayout* m_notSavedSlot = nullptr;
    ZarvoBanner* m_notSaved = nullptr;
    // Overview: this device.
    QVBoxLayout* m_deviceColumn = nullptr;
    QWidget* m_deviceSkeleton = nullptr;
    QWidget* m_notConnected = nullptr;
    AppActionButton* m_select = nullptr;
    QWidget* m_selectedPanel = nullptr;
    QVBoxLayout* m_selectedColumn = nullptr;
    PrinterRowTile* m_deviceRow = nullptr;
    // What the device row shows: it is built again only when that changes.
    std::optional<DiscoveredPrinter> m_deviceShown;
    int m_deviceRevision = -1;
    ScannerSwitch* m_switch = nullptr;
    QWidget* m_actions = nullptr;
    QBoxLayout* m_actionsLayout = nullptr;
    bool m_actionsRow = false;
    AppActionButton* m_test = nullptr;
    AppActionButton* m_change = nullptr;
    AppActionButton* m_clear = nullptr;
    ZarvoBanner* m_testBanner = nullptr;
    // Overview: location printers.
    QVBoxLayout* m_overviewColumn = nullptr;
    QWidget* m_locationCard = nullptr;
    // Choose pane.
    KitTapTarget* m_back = nullptr;
    KitTapTarget* m_addIpLink = nullptr;
    KitTapTarget* m_refreshLink = nullptr;
    QWidget* m_ipRow = nullptr;
    AppInput* m_ip = nullptr;
    AppActionButton* m_addIp = nullptr;
    QVBoxLayout* m_chooseColumn = nullptr;
    ZarvoBanner* m_ipBanner = nullptr;
    // The list area: the placeholders while loading, else the tiles, else
    // the empty panel.
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QWidget* m_listLoading = nullptr;
    QScrollArea* m_listScroll = nullptr;
    QVBoxLayout* m_tileColumn = nullptr;
    QWidget* m_listEmpty = nullptr;
    // In the list's order.
    std::vector<DiscoveryTile*> m_tiles;
};

} // namespace zarvo
