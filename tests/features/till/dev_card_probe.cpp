// Prints whether the device's card reader, as the library hands it to the
// program (the transport's registration of the CardTerminal, called from
// inside the library), takes cards: "supported" or "unsupported".

#include "core/helpers/service_locator.h"
#include "core/networking/transport_registrations.h"
#include "core/payments/card_terminal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zarvo::ServiceLocator locator;
    zarvo::registerTransport(locator);
    const std::shared_ptr<zarvo::CardTerminal> terminal = locator.get<zarvo::CardTerminal>();
    std::printf("%s\n", terminal && terminal->isSupported() ? "supported" : "unsupported");
    return 0;
}
