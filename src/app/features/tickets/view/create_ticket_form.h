#pragma once

// Raising a ticket: title, description, category, a type of that category
// and a priority from the server's metadata, and on a store terminal who
// raises it, picked from the location's roster of today (none picked: the
// terminal's signed-in user, as the back-end takes it); the back-end's refusal in a
// banner with the fields kept; on success a flash and the sheet closes
// (once it is the topmost layer again, so a dropdown left open never eats
// the success and a second Submit never sends the ticket twice).

#include "core/forms/dynamic_filter_models.h"
#include "features/tickets/domain/ticket_metadata.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zarvo {

class PaginatedSelectField;
class TicketChatBloc;
class TicketMetadataSource;
class TimerHandle;

class CreateTicketForm final : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<TicketChatBloc> bloc;
        std::shared_ptr<TicketMetadataSource> metadata;
        // Closes the sheet the form sits in.
        std::function<void()> close;
        // Whether the sheet is the topmost layer (no popup or modal above it).
        std::function<bool()> isTopmost;
        // The success flash, on the window.
        std::function<void(const QString& text)> flash;
        // The roster's pages for "Created By"; given only on a store terminal.
        RemoteOptionsFetcher creators;
    };
    explicit CreateTicketForm(Deps deps, QWidget* parent = nullptr);
    ~CreateTicketForm() override;

    [[nodiscard]] QLineEdit* title() const { return m_title; }
    [[nodiscard]] QPlainTextEdit* description() const { return m_description; }
    [[nodiscard]] QComboBox* category() const { return m_category; }
    [[nodiscard]] QComboBox* type() const { return m_type; }
    [[nodiscard]] QComboBox* priority() const { return m_priority; }
    // "Created By", on a store terminal only; none elsewhere.
    [[nodiscard]] PaginatedSelectField* creator() const { return m_creator; }
    [[nodiscard]] std::optional<qint64> creatorUserId() const { return m_creatorUserId; }
    [[nodiscard]] QPushButton* submitButton() const { return m_submit; }
    [[nodiscard]] QString titleError() const;
    [[nodiscard]] QString bannerText() const;
    [[nodiscard]] bool isFormValid() const;
    void submit();

private:
    QCoro::Task<void> loadMetadata();
    void onCategory(int index);
    void onState();
    void applySuccess();
    void updateSubmit();

    Deps m_deps;
    TicketFieldsResponse m_fields;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleError = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_descriptionError = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_priority = nullptr;
    PaginatedSelectField* m_creator = nullptr;
    std::optional<qint64> m_creatorUserId;
    QLabel* m_banner = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_successHandled = false;
    bool m_successPending = false;
    bool m_submitted = false;
    std::shared_ptr<TimerHandle> m_waitTopmost;
};

// Opens the form in a side sheet (920 and wider) or a bottom sheet.
// `creators` is the roster's fetcher on a store terminal, empty elsewhere.
void showCreateTicketModal(QWidget* context, std::shared_ptr<TicketChatBloc> bloc,
                           std::shared_ptr<TicketMetadataSource> metadata, RemoteOptionsFetcher creators = {});

} // namespace zarvo
