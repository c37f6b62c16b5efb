#pragma once

#include <QObject>

namespace zarvo {

// Opens "Personal Information" (the signed-in user's name, role, contact
// details and company) over `context` (a widget). The settings page reaches
// the landing feature's modal through it.
class PersonalInfoPrompt {
public:
    virtual ~PersonalInfoPrompt() = default;
    virtual void show(QObject* context) = 0;
};

} // namespace zarvo
