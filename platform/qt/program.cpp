#include "platform/qt/program.h"

#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <iostream>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/qt/qtapplication.h"
#include "platform/qt/qtform.h"
#include "platform/qt/stopsignals.h"
#include "platform/startdirlock.h"
#include "platform/systemclock.h"
#include "system/desktopscreensaversuppressor.h"
#include "system/keepawake.h"
#include "system/pulsevolume.h"

namespace orvessa::qt {

namespace {

using namespace std::chrono_literals;

// Long enough for a copy that is ending to finish; a copy that still runs after it is
// another board, and two must never share one folder.
constexpr auto kWaitForEndingCopy = 15s;

// Monitor rectangles, window sizes and picture fitting are in device pixels: a scale factor
// from the desktop or the environment must not change what the board covers.
void UseDevicePixels() {
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    unsetenv("QT_USE_PHYSICAL_DPI");
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

// The web engine shares its drawing contexts with the window's, and its sandbox cannot work
// for root, the one case where it is switched off.
void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }
}

}  // namespace

int RunBoard(char* programName) {
    // 1: the regional settings, and the keep-awake object, before any window exists.
    std::setlocale(LC_ALL, "");
    const std::optional<StartDirLock> onlyBoardHere =
        StartDirLock::Take(TWexUtil().StartDir(), kWaitForEndingCopy);
    if (!onlyBoardHere) {
        std::cerr << texts::kProductName << ": another copy runs from this folder\n";
        return EXIT_FAILURE;
    }
    KeepAwakeExecutionState executionState;
    TSystemCritical systemCritical(executionState);

    // 2: the board reads no command-line arguments, so Qt sees none either.
    UseDevicePixels();
    PrepareWebEngine();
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
    PresenterNotAvailable presentation(texts::kPresentationNotAvailable);
    PresenterNotAvailable overlay(texts::kOverlayNotAvailable);
    BoardServices services{
        board,          clock,       monitors, volume,
        systemCritical, screenSaver, wexUtil,  [&wexUtil] { return wexUtil.StartDir(); },
        presentation,   overlay};

    // 3: creating the window builds its children and runs the start-up.
    QtFormFactory factory;
    TMainFrm mainFrm(factory, services);
    QtMainWindow& window = factory.Window();
    board.SetMainWindow(window);

    // A stop request closes the board as a close of its window does, and ends it even when
    // the close handling fails: nobody is there to retry.
    StopSignals stopSignals([&] {
        window.close();
        if (!board.Terminated()) {
            board.Terminate();
        }
    });

    // 4: the window shows as the loop starts; an end asked for before then ends the program
    // here. The keep-awake object, made first, goes last and sets the machine back to normal.
    if (board.Terminated()) {
        return EXIT_SUCCESS;
    }
    window.show();
    return QApplication::exec();
}

}  // namespace orvessa::qt
