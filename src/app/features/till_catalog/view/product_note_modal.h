#pragma once

#include "features/till/domain/entities/catalog_entities.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppInput;
class ItemThumbnails;
class KitLabel;
class PictureSource;
class QuantityStepper;

// The note modal's commit: the chosen quantity (at least 1) and the note as
// trimmed; an empty note is sent as empty, so emptying the field takes a
// note off the line.
using PosProductNoteAdd = std::function<QCoro::Task<void>(qint64 quantity, QString note)>;

// What the modal shows of an item and collects: its picture, name,
// description, alert and details, a quantity and a note for its cart line.
class PosProductNoteContent : public QWidget {
    Q_OBJECT
public:
    PosProductNoteContent(PosItemEntity item, qint64 quantity, QString note, PosProductNoteAdd onAdd,
                          std::shared_ptr<PictureSource> pictures, QWidget* parent = nullptr);

    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] QuantityStepper* stepper() const { return m_stepper; }
    [[nodiscard]] AppInput* noteField() const { return m_note; }
    [[nodiscard]] AppActionButton* addButton() const { return m_add; }
    [[nodiscard]] bool showsNotesCaption() const;
    [[nodiscard]] bool showsAlert() const { return m_alert != nullptr; }
    [[nodiscard]] QString alertText() const;
    // The extra fields listed now, and the link under them ("" without).
    [[nodiscard]] int detailsShown() const { return m_detailsShown; }
    [[nodiscard]] QString detailsLinkText() const;
    void toggleDetails();
    [[nodiscard]] bool isCompact() const;
    // "Add to order".
    void add();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildDetails();
    void refreshAddBar();
    QWidget* preview();

    PosItemEntity m_item;
    qint64 m_quantity;
    PosProductNoteAdd m_onAdd;
    std::shared_ptr<PictureSource> m_pictures;
    bool m_adding = false;
    bool m_showAllDetails = false;
    int m_detailsShown = 0;
    bool m_builtCompact = false;
    QString m_noteText;

    QVBoxLayout* m_root = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_alert;
    QPointer<QWidget> m_details;
    QPointer<KitLabel> m_detailsLink;
    QPointer<KitLabel> m_notesCaption;
    AppInput* m_note = nullptr;
    QuantityStepper* m_stepper = nullptr;
    AppActionButton* m_add = nullptr;
};

// Opens the modal for `item` over `context` with the line's quantity (0
// when the item is not in the cart) and note; ends when it has closed.
// Wide windows get a dialog at most 560 wide; compact ones a bottom sheet.
QCoro::Task<void> PosProductNoteModal(QWidget* context, qint64 quantity, PosItemEntity item, QString note,
                                      PosProductNoteAdd onAdd, std::shared_ptr<PictureSource> pictures = {});

} // namespace zarvo
