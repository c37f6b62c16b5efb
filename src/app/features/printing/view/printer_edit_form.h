#pragma once

// The small form behind a printer row's rename button: the printer's display
// name (its alias), the papers it is loaded with and its roll width, all kept
// by url. Nothing is stored until Save; then the three are written in turn
// and the form answers yes. A write the store refuses keeps the form open
// with "Printer settings not saved" (what was written before it stays).

#include "features/printing/domain/printer_config_datasource.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppActionButton;
class AppInput;
class AppStatusChip;
class ZarvoBanner;

class PrinterEditForm : public QWidget {
    Q_OBJECT
public:
    PrinterEditForm(std::shared_ptr<PrinterConfigDatasource> settings, QString url, QString name,
                    QWidget* parent = nullptr);

    // Yes after a save, no after Cancel, none when closed otherwise.
    static QCoro::Task<std::optional<bool>> open(QWidget* context, std::shared_ptr<PrinterConfigDatasource> settings,
                                                 QString url, QString name);

    // The paper formats offered: the back-end's options (all four when it
    // sent none) and any stored for the printer, in declaration order.
    [[nodiscard]] const std::vector<PaperFormat>& offered() const { return m_offered; }
    [[nodiscard]] const PaperSet& papers() const { return m_papers; }
    [[nodiscard]] RollWidth roll() const { return m_roll; }
    [[nodiscard]] AppInput* nameField() const { return m_alias; }
    [[nodiscard]] const std::vector<AppStatusChip*>& paperChips() const { return m_paperChips; }
    [[nodiscard]] const std::vector<AppStatusChip*>& rollChips() const { return m_rollChips; }
    [[nodiscard]] AppActionButton* saveButton() const { return m_save; }
    [[nodiscard]] AppActionButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] bool showsNotSaved() const { return m_notSaved != nullptr; }

    void togglePaper(PaperFormat format);
    void chooseRoll(RollWidth width);
    void save();

private:
    QCoro::Task<void> saveWork();
    void restyleChips();

    std::shared_ptr<PrinterConfigDatasource> m_settings;
    QString m_url;
    QString m_name;
    PaperSet m_papers;
    std::vector<PaperFormat> m_offered;
    RollWidth m_roll = RollWidth::mm80;
    bool m_saving = false;
    AppInput* m_alias = nullptr;
    std::vector<AppStatusChip*> m_paperChips;
    std::vector<AppStatusChip*> m_rollChips;
    AppActionButton* m_cancel = nullptr;
    AppActionButton* m_save = nullptr;
    ZarvoBanner* m_notSaved = nullptr;
};

} // namespace zarvo
