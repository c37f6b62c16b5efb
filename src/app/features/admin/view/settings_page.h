#pragma once

#include "core/routing/page_factory.h"
#include "features/admin/domain/settings_visibility.h"
#include "ui/layout/text_theme.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zarvo {

class AdminGate;
class AdminSessionBloc;
class AppSessionBloc;
class AppSessionSnapshot;
class SignInAccess;
class SignOutPrompt;
class PersonalInfoPrompt;
class LocationBindingBloc;
class PrinterConfigModal;
class ZatcaUnitCubit;
class AppWideFooter;

// The wide header's trail: "Settings" in title-large, then for each crumb
// the separator "  ››  " and the crumb in title-small, the last crumb in the
// primary colour. One line, cut with an ellipsis at the reading end. A label
// to assistive technology, which reads the whole trail.
class SettingsBreadcrumb : public QLabel {
    Q_OBJECT
public:
    explicit SettingsBreadcrumb(QStringList crumbs, QWidget* parent = nullptr);

    struct Run {
        QString text;
        TextRole role = TextRole::titleSmall;
        QColor color;
        // Where it is drawn; mirrored in right-to-left layouts.
        QRectF box;
    };
    // The runs as they fit the current width, in reading order: a run cut
    // short carries its elided text, and those past the end are left out.
    [[nodiscard]] QList<Run> runs() const;
    // The whole trail, as the label's text.
    [[nodiscard]] QString trail() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Every run at its full length, boxes unset.
    [[nodiscard]] QList<Run> fullRuns() const;
    [[nodiscard]] QFont fontOf(TextRole role) const;
    QStringList m_crumbs;
};

// The shell of a settings page: the bar (title, back), on wide windows the
// breadcrumb band with the user's role or the administrator badge, the body,
// and the footer. It tells the elevation holder when it opens and closes and
// that the user is active at every press and key (never taking the key).
class SettingsScaffold : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QStringList breadcrumbs{};
        std::optional<QString> title{};
        bool showBack = true;
        std::function<void()> onBack{};
        // Builds the body for the compact (below 920) or the wide layout.
        std::function<QWidget*(QWidget* context, bool compact)> bodyBuilder{};
    };
    SettingsScaffold(std::shared_ptr<AdminSessionBloc> admin, std::shared_ptr<AppSessionBloc> session, Args args,
                     QWidget* parent = nullptr);
    ~SettingsScaffold() override;

    // "Settings  ››  a  ››  b".
    [[nodiscard]] static QString breadcrumbText(const QString& settings, const QStringList& crumbs);
    [[nodiscard]] bool isCompact() const { return m_compact; }
    // The wide footer with the version; none on compact windows.
    [[nodiscard]] AppWideFooter* footer() const { return m_footer; }
    // The page gutter of the window's tier (20, 29 or 35).
    [[nodiscard]] static double gutter(const QWidget* context);
    // Rebuilds the body now, or on the next turn (the page's content changed).
    void rebuild();
    void scheduleRebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void markActive();
    std::shared_ptr<AdminSessionBloc> m_admin;
    std::shared_ptr<AppSessionBloc> m_session;
    Args m_args;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    AppWideFooter* m_footer = nullptr;
    bool m_compact = false;
    int m_builtTier = -1;
    bool m_built = false;
    bool m_builtArabic = false;
    bool m_rebuildPending = false;
};

// The page of /landing/settings: Preferences, Workspace, Device Management,
// Advanced and System, each row as SettingsVisibility allows.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AdminSessionBloc> admin;
        std::shared_ptr<AppSessionBloc> session;
        std::shared_ptr<AdminGate> gate;
        std::shared_ptr<SignInAccess> signIn;
        std::shared_ptr<SignOutPrompt> signOut;
        PageNavigation navigation;
        // Checks for an update and reports it over the page.
        std::function<void(QWidget* context)> checkForUpdate;
        // The application's version ("1.2.3"), when known.
        QString version;
        // Builds the e-invoicing unit's holder for the active tenant (none
        // without e-invoicing); called the first time the row is shown.
        std::function<std::shared_ptr<ZatcaUnitCubit>()> makeZatcaUnit;
        // The app-wide location binding (rename and unbind).
        std::shared_ptr<LocationBindingBloc> binding;
        // The printing feature's printer settings.
        std::shared_ptr<PrinterConfigModal> printer;
        // The landing feature's personal information.
        std::shared_ptr<PersonalInfoPrompt> personalInfo;
    };
    explicit SettingsPage(Deps deps, QWidget* parent = nullptr);
    ~SettingsPage() override;

    // The e-invoicing unit's holder while its row is on the page.
    [[nodiscard]] const std::shared_ptr<ZatcaUnitCubit>& zatcaUnit() const { return m_zatcaUnit; }

    [[nodiscard]] SettingsVisibility visibility() const { return m_visibility; }
    [[nodiscard]] SettingsScaffold* scaffold() const { return m_scaffold; }
    // The device summary: name (or "—"), then " · " and the short mode.
    [[nodiscard]] static QString deviceSummary(const QWidget* context, const AppSessionSnapshot* snapshot);

private:
    QWidget* buildSections(QWidget* context, bool compact);
    [[nodiscard]] std::function<void(QWidget*, std::function<void()>)> elevatedRunner() const;
    void onChange();

    Deps m_deps;
    SettingsScaffold* m_scaffold = nullptr;
    SettingsVisibility m_visibility;
    const void* m_snapshotSeen = nullptr;
    std::shared_ptr<ZatcaUnitCubit> m_zatcaUnit;
    QString m_zatcaTenant;
    std::shared_ptr<LocationBindingBloc> m_binding;
    int m_bindingStatus = 0;
};

} // namespace zarvo
