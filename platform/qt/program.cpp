#include "platform/qt/program.h"

#include <QApplication>
#include <clocale>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/qt/qtapplication.h"
#include "platform/qt/qtform.h"
#include "platform/systemclock.h"
#include "system/desktopscreensaversuppressor.h"
#include "system/keepawake.h"
#include "system/pulsevolume.h"

namespace orvessa::qt {

int RunBoard(char* programName) {
    // 1: the regional settings, and the keep-awake object, before any window exists.
    std::setlocale(LC_ALL, "");
    KeepAwakeExecutionState executionState;
    TSystemCritical systemCritical(executionState);

    // 2: the board reads no command-line arguments, so Qt sees none either.
    int argc = 1;
    char* argv[] = {programName, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(texts::kProductName);
    QtApplication board(texts::kApplicationTitle);

    SystemClock clock;
    QtMonitors monitors;
    PulseVolumeControl volume;
    DesktopScreenSaverSuppressor screenSaver;
    TWexUtil wexUtil(&board);
    PresenterNotAvailable video(texts::kVideoNotAvailable);
    PresenterNotAvailable presentation(texts::kPresentationNotAvailable);
    PresenterNotAvailable webPage(texts::kWebPageNotAvailable);
    PresenterNotAvailable overlay(texts::kOverlayNotAvailable);
    BoardServices services{
        board,          clock,        monitors, volume,
        systemCritical, screenSaver,  wexUtil,  [&wexUtil] { return wexUtil.StartDir(); },
        video,          presentation, webPage,  overlay};

    // 3: creating the window builds its children and runs the start-up.
    QtFormFactory factory;
    TMainFrm mainFrm(factory, services);
    QtMainWindow& window = factory.Window();
    board.SetMainWindow(window);

    // 4: the window shows as the loop starts; the keep-awake object, made first, goes last
    // and sets the machine back to normal.
    window.show();
    return QApplication::exec();
}

}  // namespace orvessa::qt
