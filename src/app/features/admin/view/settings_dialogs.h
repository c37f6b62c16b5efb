#pragma once

#include "core/app_session/domain/tenant_entity.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppActionButton;
class AppSessionSnapshot;
class ModalRoute;

// The Change Tenant dialog's content: a grid of the session's tenants and
// Save Changes. Saving starts the switch, closes the dialog, goes home and
// flashes the outcome there.
// The upper part of a tenant's card: the logo on a 5 % wash of the tenant's
// colour (its primary colour when that reads as one, else the theme's).
class TenantLogoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TenantLogoPanel(QString tenantColor, QWidget* parent = nullptr);
    [[nodiscard]] QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tenantColor;
};

class ChangeTenantContent : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::vector<TenantEntity> tenants;
        QString activeTenantId;
        // Switches the active tenant: true once it is active, false on a
        // failure or no answer in time.
        std::function<QCoro::Task<bool>(QString tenantId)> switchTenant;
        // Goes to the home page; the flash shows there.
        std::function<void()> goHome;
    };
    explicit ChangeTenantContent(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QString selectedId() const;
    // Save is offered only for a tenant of the list shown that is not the
    // active one.
    [[nodiscard]] bool canSave() const;
    void select(const QString& tenantId);
    void save();
    [[nodiscard]] AppActionButton* saveButton() const { return m_save; }
    [[nodiscard]] static QString logoUrl(const TenantEntity& tenant, bool arabic);

private:
    void rebuild();
    Args m_args;
    QString m_chosen;
    bool m_saving = false;
    QPointer<QWidget> m_grid;
    AppActionButton* m_save = nullptr;
};

ModalRoute* showChangeTenantModal(QWidget* context, const AppSessionSnapshot* snapshot,
                                  std::function<QCoro::Task<bool>(QString tenantId)> switchTenant,
                                  std::function<void()> goHome);

// Confirms a key rotation: true on confirm, false on cancel, none when
// dismissed. No key is made: the flash after it says the feature is coming.
QCoro::Task<std::optional<bool>> showRotateKeyModal(QWidget* context);
// "Key rotation will be available in an upcoming release."
void showKeyRotationComingFlash(QWidget* context);

} // namespace zarvo
