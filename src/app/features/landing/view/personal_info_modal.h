#pragma once

// "Personal Information": the signed-in user's name, role, email, phone
// number and company, each on its own row of one untitled card.

#include "features/landing/domain/personal_info_prompt.h"

#include <QWidget>
#include <memory>

namespace zarvo {

class AppSessionBloc;
class AppSessionSnapshot;
class ModalRoute;
class SettingRow;

class PersonalInfoBody : public QWidget {
    Q_OBJECT
public:
    explicit PersonalInfoBody(const AppSessionSnapshot* snapshot, QWidget* parent = nullptr);

    // The rows as shown: label, value ("" when missing).
    [[nodiscard]] QList<std::pair<QString, QString>> rows() const { return m_rows; }

private:
    QList<std::pair<QString, QString>> m_rows;
};

// Opens the modal over `context` (a dialog on wide windows) with the
// snapshot as it stands.
ModalRoute* showPersonalInfoModal(QWidget* context, const AppSessionSnapshot* snapshot);

// The modal behind PersonalInfoPrompt, over the session holder's snapshot.
class PersonalInfoModalPrompt final : public PersonalInfoPrompt {
public:
    explicit PersonalInfoModalPrompt(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    void show(QObject* context) override;

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

} // namespace zarvo
