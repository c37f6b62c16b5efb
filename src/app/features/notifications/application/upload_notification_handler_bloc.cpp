#include "features/notifications/application/upload_notification_handler_bloc.h"

#include <algorithm>

namespace zarvo {

namespace UploadEv = UploadNotificationHandlerEvents;

UploadNotificationHandlerBloc::UploadNotificationHandlerBloc() : Bloc(UploadNotificationHandlerState{})
{
    // One event after another, in arrival order, whatever its kind: a
    // replacement is a removal and then an addition.
    on(&UploadNotificationHandlerBloc::onStarted, EventTransformer::sequential);
    on(&UploadNotificationHandlerBloc::onAddFile, EventTransformer::sequential);
    on(&UploadNotificationHandlerBloc::onRemoveFile, EventTransformer::sequential);
    on(&UploadNotificationHandlerBloc::onReloadFile, EventTransformer::sequential);
    on(&UploadNotificationHandlerBloc::onSetFileUploadMax, EventTransformer::sequential);
}

void UploadNotificationHandlerBloc::publish(Emit& emit)
{
    emit(UploadNotificationHandlerState{.loaded = true, .files = m_files});
}

void UploadNotificationHandlerBloc::append(std::vector<FileValue> files)
{
    for (FileValue& file : files) {
        const bool held = !file.hash.isEmpty() && std::any_of(m_files.begin(), m_files.end(), [&file](const FileValue& h) {
                              return h.hash == file.hash;
                          });
        if (held) {
            continue;
        }
        // A file of exactly the limit is within it.
        file.withinLimit = !m_fileUploadMax || double(file.size) / 1024.0 <= *m_fileUploadMax;
        m_files.push_back(std::move(file));
    }
}

void UploadNotificationHandlerBloc::onStarted(UploadEv::Started, Emit& emit)
{
    m_files.clear();
    publish(emit);
}

void UploadNotificationHandlerBloc::onAddFile(UploadEv::AddFile event, Emit& emit)
{
    append(std::move(event.files));
    publish(emit);
}

void UploadNotificationHandlerBloc::onRemoveFile(UploadEv::RemoveFile event, Emit& emit)
{
    std::erase_if(m_files, [&event](const FileValue& held) { return held.hash == event.file.hash; });
    publish(emit);
}

void UploadNotificationHandlerBloc::onReloadFile(UploadEv::ReloadFile event, Emit& emit)
{
    // The replacement goes to the end of the list, its limit decided anew;
    // one already held stays once.
    std::erase_if(m_files, [&event](const FileValue& held) { return held.hash == event.fileHash; });
    append({std::move(event.newFile)});
    publish(emit);
}

void UploadNotificationHandlerBloc::onSetFileUploadMax(UploadEv::SetFileUploadMax event, Emit&)
{
    m_fileUploadMax = double(event.maxFileSize);
}

ZARVO_BLOC_TEMPLATES(UploadNotificationHandlerState, UploadNotificationHandlerEvent);

} // namespace zarvo
