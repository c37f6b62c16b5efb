#pragma once

// The dashed upload card and the upload field built on it. The zone is one
// tap target (pick or capture) and, when the owner takes drops, a drop
// target for files dragged from the desktop. The field runs every picked or
// dropped file through the bounded intake (type filter, then identities read
// off the UI thread; a file over the ceiling arrives unread with its name and
// size as identity), shows the refused names in a banner, and lists the
// caller's rows. It holds no files: every change leaves through a callback.

#include "core/helpers/file_intake.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSpinner;
class KitLabel;
class ZarvoBanner;

// "Accepted formats: [ pdf, jpg ] · 5.0 MB"; empty when there is nothing to say.
[[nodiscard]] QString uploadConstraintLine(const QWidget* context, const std::optional<QString>& hint,
                                           const QStringList& acceptedTypes, std::optional<qint64> maxBytes);

class AppUploadZone : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        StrokeIcon icon;
        QString label;
        std::optional<QString> hint{};
        QStringList acceptedTypes{};
        std::optional<qint64> maxBytes{};
        std::function<void()> onTap{};
        bool enabled = true;
        bool busy = false;
        // Given: the card takes local files dropped onto it.
        std::function<void(const QStringList& paths)> onFilesDropped{};
    };
    explicit AppUploadZone(Args args, QWidget* parent = nullptr);

    void setBusy(bool busy);
    void setZoneEnabled(bool enabled);
    void setLabel(const QString& label);
    [[nodiscard]] bool isBusy() const { return m_args.busy; }
    [[nodiscard]] bool isDragOver() const { return m_dragOver; }
    [[nodiscard]] double borderWidth() const { return m_dragOver ? 2 : 1; }
    [[nodiscard]] QColor cardFill() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] KitLabel* constraintLabel() const { return m_constraint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool takesInput() const { return m_args.enabled && !m_args.busy; }
    void restyle();
    Args m_args;
    bool m_dragOver = false;
    QWidget* m_chip;
    StrokeIconWidget* m_glyph;
    AppSpinner* m_spinner;
    KitLabel* m_label;
    KitLabel* m_constraint;
};

struct AppUploadFile {
    QVariant id;
    QString name;
    std::optional<qint64> sizeBytes;
    bool isValid = true;
};

class AppFileUploadField : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QList<AppUploadFile> files;
        std::function<void(const QList<IntakeResult::Accepted>&)> onFilesAdded;
        std::function<void(const AppUploadFile&)> onRemove{};
        std::function<void(const AppUploadFile&, const IntakeResult::Accepted&)> onReplace{};
        QStringList acceptedTypes{};
        qint64 maxBytes = 0;
    };
    explicit AppFileUploadField(Args args, QWidget* parent = nullptr);

    // The owner's rebuild with new rows.
    void setFiles(QList<AppUploadFile> files);
    [[nodiscard]] AppUploadZone* zone() const { return m_zone; }
    [[nodiscard]] ZarvoBanner* banner() const { return m_banner; }
    [[nodiscard]] const QStringList& refusedNames() const { return m_refused; }
    [[nodiscard]] bool isReading() const { return m_reading; }
    [[nodiscard]] QWidget* rowsHost() const { return m_rows; }

    // Runs the intake for these paths as a pick or a drop would.
    QCoro::Task<void> offerPaths(QStringList paths);
    // The files the user picks among the accepted types (one, or any number
    // when `many`); none once the field is gone.
    QCoro::Task<QStringList> pickPaths(bool many);
    QCoro::Task<void> pick();
    QCoro::Task<void> replace(AppUploadFile row);

Q_SIGNALS:
    // An intake finished (accepted or not): for owners that wait on it.
    void intakeFinished();

private:
    void setReading(bool reading);
    void showRefused(const QStringList& names);
    void rebuildRows();
    void restyle();
    Args m_args;
    AppUploadZone* m_zone;
    QWidget* m_bannerHost;
    ZarvoBanner* m_banner = nullptr;
    QWidget* m_rows;
    QStringList m_refused;
    bool m_reading = false;
};

} // namespace zarvo
