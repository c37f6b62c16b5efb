#pragma once

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/admin/view/zatca_unit_view.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class AppActionButton;
class AppSessionBloc;
class AppSessionSnapshot;
class DeviceNameField;
class AppInput;
class KitAnimation;
class KitLabel;
class StrokeIconWidget;
class LocationBindingBloc;
class ModalBusyLock;
class ModalRoute;
class TimerHandle;
class ZarvoBanner;

// The device id on a plate; a tap copies it and shows "Copied" for 1.6 s.
// While copied the plate takes the primary tint and a tick: the glyphs
// cross-fade in 120 ms, the fill moves over 200 ms (both at once under
// reduced motion).
class DeviceIdPlate : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCopiedMs = 1600;
    static constexpr std::chrono::milliseconds kGlyphFade{120};
    static constexpr std::chrono::milliseconds kFillChange{200};
    explicit DeviceIdPlate(QString deviceId, QWidget* parent = nullptr);
    ~DeviceIdPlate() override;
    [[nodiscard]] bool isCopied() const { return m_copied; }
    void copy();
    // The fill and the tick's share of the glyph (0: the copy glyph, 1: the
    // tick) as drawn now.
    [[nodiscard]] QColor currentFill() const;
    [[nodiscard]] double tickShare() const;
    // The fill at rest, copied or not.
    [[nodiscard]] QColor restingFill(bool copied) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCopied(bool copied);
    QString m_deviceId;
    bool m_copied = false;
    std::shared_ptr<TimerHandle> m_reset;
    // Where the glyph is drawn (the plate paints it, cross-fading).
    QWidget* m_glyph = nullptr;
    KitAnimation* m_glyphMotion = nullptr;
    KitAnimation* m_fillMotion = nullptr;
};

// "Device Information": the tenant, location, name and mode of this
// terminal, each "—" when unknown.
class DeviceInfoContent : public QWidget {
    Q_OBJECT
public:
    explicit DeviceInfoContent(const AppSessionSnapshot* snapshot, QWidget* parent = nullptr);
    // The rows as shown: label (upper-cased), value.
    [[nodiscard]] QList<std::pair<QString, QString>> rows() const;
    // "Personal Use", "Location — personal login", "Shared location"; empty
    // for an unclaimed device.
    [[nodiscard]] static QString modeLabel(const QWidget* context, DeviceMode mode);
};

ModalRoute* showDeviceInfoModal(QWidget* context, const AppSessionSnapshot* snapshot);

// "Unbind this device?": the device id must be typed again before Unbind
// is offered; the release runs behind the administrator check.
class UnbindDeviceContent : public QWidget {
    Q_OBJECT
public:
    UnbindDeviceContent(QString deviceId, std::shared_ptr<LocationBindingBloc> binding, ElevatedRunner elevated,
                        QWidget* parent = nullptr);
    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] AppActionButton* unbindButton() const { return m_unbind; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_error; }
    [[nodiscard]] bool matches() const;
    void submit();

private:
    void refresh();
    void onBinding();
    QString m_deviceId;
    std::shared_ptr<LocationBindingBloc> m_binding;
    ElevatedRunner m_elevated;
    AppInput* m_input = nullptr;
    AppActionButton* m_cancel = nullptr;
    AppActionButton* m_unbind = nullptr;
    QPointer<ZarvoBanner> m_banner;
    ModalBusyLock* m_lock = nullptr;
    std::optional<QString> m_error;
    int m_lastStatus = 0;
};

ModalRoute* showUnbindDeviceModal(QWidget* context, const QString& deviceId, std::shared_ptr<LocationBindingBloc> binding,
                                  ElevatedRunner elevated);

// "Rename Device": the current name and a new one; Save runs behind the
// administrator check. With the session given, the current name is the
// snapshot's and follows it. Whenever the current name or the scopes around
// the dialog change (language, theme), an empty input is filled with it.
class RenameDeviceContent : public QWidget {
    Q_OBJECT
public:
    RenameDeviceContent(QString currentName, std::shared_ptr<LocationBindingBloc> binding, ElevatedRunner elevated,
                        std::shared_ptr<AppSessionBloc> session = nullptr, QWidget* parent = nullptr);
    [[nodiscard]] AppInput* input() const;
    [[nodiscard]] AppActionButton* saveButton() const { return m_save; }
    [[nodiscard]] AppActionButton* resetButton() const { return m_reset; }
    [[nodiscard]] const QString& currentName() const { return m_current; }
    void setCurrentName(const QString& name);
    void submit();

private:
    void refresh();
    void refill();
    void onBinding();
    QString m_current;
    std::shared_ptr<AppSessionBloc> m_session;
    QWidget* m_currentValue = nullptr;
    std::shared_ptr<LocationBindingBloc> m_binding;
    ElevatedRunner m_elevated;
    DeviceNameField* m_name = nullptr;
    AppActionButton* m_reset = nullptr;
    AppActionButton* m_save = nullptr;
    int m_lastStatus = 0;
};

ModalRoute* showRenameDeviceModal(QWidget* context, const QString& currentName, std::shared_ptr<LocationBindingBloc> binding,
                                  ElevatedRunner elevated, std::shared_ptr<AppSessionBloc> session = nullptr);

} // namespace zarvo
