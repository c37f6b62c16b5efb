#include "plugin_registrant.h"

#include "core/platform/platform_plugins.h"
#include "host_window.h"
#include "plugins/audio_player/sound_effect_audio_player.h"
#include "plugins/printing/cups_printing.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"
#include "plugins/single_instance/local_socket_single_instance.h"
#include "plugins/updater/updater_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include "plugins/window_manager/qt_window_manager.h"

namespace zarvo::host {

void registerPluginLibraries(PlatformPlugins& plugins, HostWindow& window)
{
    // In the order of the plug-in list: 1 audio player, 2 auto-updater,
    // 3 service discovery, 4 drag and drop, 5 file selector, 6 Firebase core,
    // 7 secure storage, 8 thermal printer link, 9 local authentication,
    // 10 permissions, 11 printing, 12 screen retriever, 13 crash reporting,
    // 14 SQLite, 15 PDF viewer, 16 Bluetooth LE, 17 URL launcher, 18 Windows
    // audio devices, 19 window manager, 20 single-instance guard. Those not
    // here are registered as their implementations arrive.

    // 1 audio player
    plugins.audioPlayer = std::make_shared<SoundEffectAudioPlayerPlugin>();
    // 2 auto-updater: the updater program beside the executable on Windows;
    // on Linux updates come with the system's packages.
#ifdef Q_OS_WIN
    plugins.updater = std::make_shared<ProcessUpdaterPlugin>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("updater.exe")));
#else
    plugins.updater = std::make_shared<NoUpdateUpdaterPlugin>();
#endif
    // 7 secure storage
    plugins.secureStorage = std::make_shared<QtKeychainSecureStorage>();
    // 11 printing: the CUPS queues, directly or through the dialog
    plugins.printing = std::make_shared<CupsPrinting>();
    // 19 window manager
    plugins.windowManager = std::make_shared<QtWindowManager>(&window);
    // 20 single-instance guard
    std::function<void(int)> exitProcess = [&plugins](int code) { plugins.exitProcess(code); };
    plugins.singleInstance = std::make_shared<LocalSocketSingleInstance>(exitProcess);
}

} // namespace zarvo::host
