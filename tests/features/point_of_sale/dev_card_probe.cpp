// Prints whether the device's card reader, as the library hands it out,
// takes cards: "supported" or "unsupported".

#include "core/payments/device_card_terminal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::shared_ptr<zarvo::CardTerminal> terminal = zarvo::deviceCardTerminal();
    std::printf("%s\n", terminal && terminal->isSupported() ? "supported" : "unsupported");
    return 0;
}
