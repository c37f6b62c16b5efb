// The Qt implementations of the desktop's file picker and drag and drop,
// used when the host registers none.

#include "core/platform/drag_and_drop.h"
#include "core/platform/file_selector.h"
#include "core/platform/platform_plugins.h"
#include "core/state/next_emission.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {

// The picker behind fileSelector() when nothing is registered. It keeps no state between calls, so
// one shared instance serves them all.
class QtFileSelector final : public FileSelectorPlugin {
public:
    // The arguments are taken by value, so they live in the coroutine frame while it waits for the
    // person.
    QCoro::Task<QStringList> pickFiles(QWidget* parent, bool multiple, QStringList extensions) override
    {
        // Not deleted on close: the answer is read a turn after the dialog
        // finished, and a dialog gone by then took the person's choice with it.
        QPointer<QFileDialog> dialog = new QFileDialog(parent);
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!extensions.isEmpty()) {
            QStringList patterns;
            for (const QString& extension : extensions) {
                // The patterns end up in one filter entry: "pdf" and "png" become "*.pdf *.png".
                // An empty list sets no filter at all.
                patterns << QStringLiteral("*.") + extension;
            }
            dialog->setNameFilter(patterns.join(u' '));
        }
        // open() returns at once, without a nested event loop; the coroutine is suspended on
        // finished instead. The parent can therefore be destroyed during the wait and take the
        // dialog with it, which the QPointer reveals.
        dialog->open();
        co_await nextEmission(dialog.data(), &QFileDialog::finished);
        if (!dialog) {
            co_return QStringList(); // its window went first
        }
        // Cancelling and losing the window both give an empty list, so a caller cannot tell them
        // apart.
        const QStringList chosen = dialog->result() == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        dialog->deleteLater();
        co_return chosen;
    }
};

// Watches one widget's drag events and passes files on to its target.
class DropFilter final : public QObject {
public:
    // Being a child of the widget ties the filter's life to it; nobody else has to delete it.
    DropFilter(QWidget* widget, DropTarget target) : QObject(widget), m_target(std::move(target))
    {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

protected:
    // Returning true keeps the four drag events from the widget's own handlers; everything else
    // passes through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasUrls() && accepting()) {
                drag->acceptProposedAction();
                hover(true);
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::DragMove:
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::DragLeave:
            hover(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A drop is not followed by a DragLeave, so the hover state is cleared here, and
            // before any refusal, or the highlight would stay on.
            hover(false);
            const QStringList files = localRegularFiles(drop->mimeData()->urls());
            // The target is asked again because its answer may have changed since the drag
            // entered. URLs that yield no file are refused here too, as DragEnter only checked
            // that there were URLs.
            if (files.isEmpty() || !accepting()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            if (m_target.onDrop) {
                m_target.onDrop(files);
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    // A target without an accepts callback takes files at any time.
    [[nodiscard]] bool accepting() const { return !m_target.accepts || m_target.accepts(); }
    // Reports changes only: a leave after a refused enter finds m_over already false and calls
    // nothing.
    void hover(bool over)
    {
        if (m_over != over) {
            m_over = over;
            if (m_target.onHover) {
                m_target.onHover(over);
            }
        }
    }
    DropTarget m_target;
    bool m_over = false;
};

class QtDragAndDrop final : public DragAndDropPlugin {
public:
    // Attaching twice leaves two filters on the widget. Qt runs the latest first, and as it
    // consumes the drag events, the earlier target gets none.
    void attach(QWidget* widget, DropTarget target) override { new DropFilter(widget, std::move(target)); }
};

// Picks the host's plugin if there is one. The reference does not share ownership, so it is good
// only while the registered pointer is held elsewhere.
template <class Plugin, class Fallback>
Plugin& registeredOr(const std::shared_ptr<Plugin>& registered)
{
    if (registered) {
        return *registered;
    }
    // One instance per pair of template arguments, built on first need and kept until the program
    // ends.
    static Fallback fallback;
    return fallback;
}

} // namespace

FileSelectorPlugin& fileSelector()
{
    return registeredOr<FileSelectorPlugin, QtFileSelector>(PlatformPlugins::instance().fileSelector);
}

DragAndDropPlugin& dragAndDrop()
{
    return registeredOr<DragAndDropPlugin, QtDragAndDrop>(PlatformPlugins::instance().dragAndDrop);
}

} // namespace zarvo
