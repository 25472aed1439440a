#include "app/mainfrm.h"

#include <iostream>

#include "app/boardtexts.h"

namespace orvessa {

TMainFrm::TMainFrm(FormFactory& factory, BoardServices& services)
    : MainFrm(factory.CreateMainWindow([this] { return CloseQuery(); })),
      Image1(factory.CreatePicture()),
      NoFilesLabel(factory.CreateStatusLabel(texts::kLoadingCaption)),
      filepath(factory.CreateHiddenTextField(texts::kFilePathDesignText)),
      MediaPlayer1(factory.CreateMediaPlayer()),
      VideoPanel(factory.CreatePanel({})),
      WebBrowser1(factory.CreateWebBrowser()),
      TransparentRichEdit1(factory.CreateHiddenChild("TransparentRichEdit1")),
      BlankPanel(factory.CreatePanel({texts::kBlankPanelDesignCaption, true, true})),
      OleContainer1(factory.CreateHiddenChild("OleContainer1")),
      WexUtil(services.wexUtil),
      ScreenSaveSuppressor1(services.screenSaveSuppressor),
      NewFilesTimer(factory.CreateTimer(10000, false)),
      NextImageTimer(factory.CreateTimer(5000, false)),
      WBScroll(factory.CreateTimer(40, false)),
      Schedule(factory.CreateTimer(10000, true)),
      factory_(factory),
      services_(services),
      application_(services.application) {
    // The slide tick guards itself; every other handler reports what escapes it.
    NextImageTimer->SetOnTimer([this] { NextImageTimerTimer(); });
    NewFilesTimer->SetOnTimer([this] { Guarded([this] { NewFilesTimerTimer(); }); });
    Schedule->SetOnTimer([this] { Guarded([this] { ScheduleTimer(); }); });
    MediaPlayer1->SetOnNotify([this] { Guarded([this] { MediaPlayer1Notify(); }); });
    WebBrowser1->SetOnDocumentComplete(
        [this] { Guarded([this] { WebBrowser1DocumentComplete(); }); });
    WebBrowser1->SetOnNavigateError([this] { Guarded([this] { WebBrowser1NavigateError(); }); });
    WBScroll->SetOnTimer([this] { Guarded([this] { WBScrollTimer(); }); });
    Guarded([this] { FormCreate(); });
}

void TMainFrm::Guarded(const std::function<void()>& handler) {
    // Once the board is closing or ending no handler runs again: the loop still dispatches
    // timers inside a handler that handles messages until control is back in it.
    if (application_.Terminated()) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

void TMainFrm::ReportError(const std::string& text) {
    if (application_.Terminated()) {
        // The program is ending: a box would keep it alive beside a fresh copy, and nobody
        // could answer it.
        std::cerr << texts::kProductName << ": " << text << std::endl;
        return;
    }
    application_.ShowException(text);
}

bool TMainFrm::CloseQuery() {
    try {
        FormClose();
        // Closing the main window ends the application.
        application_.Terminate();
        return true;
    } catch (const std::exception& error) {
        ReportError(error.what());
        return false;
    }
}

}  // namespace orvessa
