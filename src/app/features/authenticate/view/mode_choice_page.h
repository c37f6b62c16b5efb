#pragma once

#include "core/routing/page_factory.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_icon_cards.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zarvo {

class AppActionButton;
class AppIconChoiceCard;
class AppSessionBloc;

// The page of /mode-choice: a user who may move the device chooses personal
// use or setting up a location; anybody else is put into personal use at
// once (the page then shows only the loader). It never navigates after a
// personal choice: the router follows the session.
class ModeChoicePage : public QWidget {
    Q_OBJECT
public:
    enum class Choice { personal, location };

    ModeChoicePage(std::shared_ptr<AppSessionBloc> session, PageNavigation navigation, QWidget* parent = nullptr);

    [[nodiscard]] Choice choice() const { return m_choice; }
    void select(Choice choice);
    void proceed();
    [[nodiscard]] bool showsChoice() const { return m_continue != nullptr; }
    [[nodiscard]] bool choseAutomatically() const { return m_auto; }
    [[nodiscard]] AppIconChoiceCard* personalCard() const { return m_personal; }
    [[nodiscard]] AppIconChoiceCard* locationCard() const { return m_location; }
    [[nodiscard]] AppActionButton* continueButton() const { return m_continue; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void scheduleRebuild();
    void choosePersonal();
    void onSession();

    std::shared_ptr<AppSessionBloc> m_session;
    PageNavigation m_navigation;
    Choice m_choice = Choice::personal;
    bool m_auto = false;
    bool m_builtWide = false;
    bool m_builtArabic = false;
    bool m_builtChoice = false;
    bool m_rebuildPending = false;
    QPointer<QWidget> m_content;
    QPointer<AppIconChoiceCard> m_personal;
    QPointer<AppIconChoiceCard> m_location;
    QPointer<AppActionButton> m_continue;
};

} // namespace zarvo
