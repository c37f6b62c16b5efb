#pragma once

// The wide personal home's hero: "Welcome to <tenant>👋" over today's date,
// in the hero shell (the glassy ground, the content row 124 from the top,
// 25 in from both sides and 32 clear of the bottom), drawn at whatever
// height the collapsing header gives it.

#include "features/landing/view/personal_landing_header.h"

#include <QWidget>

namespace zarvo {

class KitLabel;

class PersonalHeroHeader : public QWidget {
    Q_OBJECT
public:
    PersonalHeroHeader(const QString& tenantName, const PersonalHeaderChrome& chrome, QWidget* parent = nullptr);

    [[nodiscard]] static QString welcomeText(const QWidget* context, const QString& tenantName);
    [[nodiscard]] KitLabel* welcomeLabel() const { return m_welcome; }
    [[nodiscard]] QWidget* dateLabel() const { return m_date; }
    [[nodiscard]] QWidget* contentRow() const { return m_row; }

    static constexpr int kContentTop = 124;
    static constexpr int kContentSide = 25;
    static constexpr int kContentBottom = 32;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_ground = nullptr;
    QWidget* m_row = nullptr;
    KitLabel* m_welcome = nullptr;
    QWidget* m_date = nullptr;
};

} // namespace zarvo
