#pragma once

#include "ui/widgets/settings/setting_row.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zarvo {

class ModalRoute;

class ZatcaLabels;
class ZatcaUnitCubit;

// Runs `action` once an administrator is confirmed (at once when one is).
using ElevatedRunner = std::function<void(QWidget* at, std::function<void()> action)>;

// The e-invoicing texts in the widget's language.
[[nodiscard]] ZatcaLabels zatcaLabelsFor(const QWidget* context);

// The settings row of the device's e-invoicing unit: status at a glance; a
// tap (or the pill) opens the unit dialog.
class ZatcaUnitRow : public QWidget {
    Q_OBJECT
public:
    ZatcaUnitRow(std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated, QWidget* parent = nullptr);

    [[nodiscard]] SettingRow* row() const { return m_row; }
    [[nodiscard]] const std::shared_ptr<ZatcaUnitCubit>& cubit() const { return m_cubit; }
    void open();

private:
    void rebuild();
    std::shared_ptr<ZatcaUnitCubit> m_cubit;
    ElevatedRunner m_elevated;
    QVBoxLayout* m_column = nullptr;
    QPointer<SettingRow> m_row;
};

// The unit dialog's content: status card, failure banner, identity chips,
// renewal and counter sections, and the actions of the shown stage. Redrawn
// from the holder; closes its dialog when the holder closes.
class ZatcaUnitBody : public QWidget {
    Q_OBJECT
public:
    ZatcaUnitBody(std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated, QWidget* parent = nullptr);

    // The action buttons shown now, by object name ("zatcaRegister", …).
    [[nodiscard]] QStringList actionNames() const;
    // Presses the action of that name; false when it is not shown.
    bool press(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void closeDialog();
    void confirmThenRegister(int which);
    void registerNow();
    std::shared_ptr<ZatcaUnitCubit> m_cubit;
    ElevatedRunner m_elevated;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    bool m_rebuildPending = false;
};

// Opens the unit dialog over `context`, starting a status refresh. The
// dialog shares the holder; it does not own it.
ModalRoute* showZatcaUnitModal(QWidget* context, std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated);

} // namespace zarvo
