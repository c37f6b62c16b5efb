/*
 * Builds the JSON body of the version report, working out the session kind from the held session
 * at the moment of the call.
 */
#include "features/landing/domain/update_version_params.h"

namespace zarvo {

QString UpdateVersionParams::sessionTypeOf(const AppSessionSnapshot* session)
{
    // The null test comes first, so the session is only asked when there is one.
    return session && session->isPersonalBounded() ? QStringLiteral("single-user") : QStringLiteral("multi-user");
}

Json UpdateVersionParams::toJson() const
{
    return Json{{"version", version.toStdString()}, {"session_type", sessionTypeOf(session.get()).toStdString()}};
}

} // namespace zarvo
