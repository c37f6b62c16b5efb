#pragma once

// The files chosen for an upload-files notification and not sent yet: one
// entry per file identity (a file added twice is kept once), each marked
// within the notification's size limit or not. One instance serves the
// whole application; every upload screen starts it afresh.

#include "core/state/bloc.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// A file as the file selector gives it.
struct SelectedFile {
    QString path;
    QString name;
    qint64 size = 0;
    bool operator==(const SelectedFile&) const = default;
};

struct FileValue {
    qint64 size = 0;
    SelectedFile file;
    bool withinLimit = false;
    // The file's identity: the SHA-256 of its bytes, or "name:…|size:…".
    QString hash;
    bool operator==(const FileValue&) const = default;
};

struct UploadNotificationHandlerState {
    bool loaded = false;
    std::vector<FileValue> files;
    bool operator==(const UploadNotificationHandlerState&) const = default;
};

namespace UploadNotificationHandlerEvents {
struct Started {};
struct AddFile {
    std::vector<FileValue> files;
};
struct RemoveFile {
    FileValue file;
};
struct ReloadFile {
    QString fileHash;
    FileValue newFile;
};
// Kilobytes.
struct SetFileUploadMax {
    qint64 maxFileSize = 0;
};
} // namespace UploadNotificationHandlerEvents
using UploadNotificationHandlerEvent =
    std::variant<UploadNotificationHandlerEvents::Started, UploadNotificationHandlerEvents::AddFile,
                 UploadNotificationHandlerEvents::RemoveFile, UploadNotificationHandlerEvents::ReloadFile,
                 UploadNotificationHandlerEvents::SetFileUploadMax>;

ZARVO_EXTERN_BLOC(UploadNotificationHandlerState, UploadNotificationHandlerEvent);

// Make it with makeHolder<UploadNotificationHandlerBloc>().
class UploadNotificationHandlerBloc final
    : public Bloc<UploadNotificationHandlerState, UploadNotificationHandlerEvent> {
    Q_OBJECT
public:
    UploadNotificationHandlerBloc();

    // Kilobytes, none when no limit was set.
    [[nodiscard]] std::optional<double> fileUploadMax() const { return m_fileUploadMax; }

private:
    using Emit = Emitter<UploadNotificationHandlerState>;
    void onStarted(UploadNotificationHandlerEvents::Started event, Emit& emit);
    void onAddFile(UploadNotificationHandlerEvents::AddFile event, Emit& emit);
    void onRemoveFile(UploadNotificationHandlerEvents::RemoveFile event, Emit& emit);
    void onReloadFile(UploadNotificationHandlerEvents::ReloadFile event, Emit& emit);
    void onSetFileUploadMax(UploadNotificationHandlerEvents::SetFileUploadMax event, Emit& emit);
    void publish(Emit& emit);
    void append(std::vector<FileValue> files);

    std::vector<FileValue> m_files;
    std::optional<double> m_fileUploadMax;
};

} // namespace zarvo
