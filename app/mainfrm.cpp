#include "app/mainfrm.h"

#include "app/boardtexts.h"

namespace orvessa {

TMainFrm::TMainFrm(FormFactory& factory, BoardServices& services)
    : MainFrm(factory.CreateMainWindow([this] { return CloseQuery(); })),
      Image1(factory.CreatePicture()),
      NoFilesLabel(factory.CreateStatusLabel(texts::kLoadingCaption)),
      filepath(factory.CreateHiddenTextField(texts::kFilePathDesignText)),
      MediaPlayer1(factory.CreateHiddenChild("MediaPlayer1")),
      VideoPanel(factory.CreatePanel({})),
      WebBrowser1(factory.CreateHiddenChild("WebBrowser1")),
      TransparentRichEdit1(factory.CreateHiddenChild("TransparentRichEdit1")),
      BlankPanel(factory.CreatePanel({texts::kBlankPanelDesignCaption, true, true})),
      OleContainer1(factory.CreateHiddenChild("OleContainer1")),
      WexUtil(services.wexUtil),
      ScreenSaveSuppressor1(services.screenSaveSuppressor),
      NewFilesTimer(factory.CreateTimer(10000, false)),
      NextImageTimer(factory.CreateTimer(5000, false)),
      WBScroll(factory.CreateTimer(40, false)),
      Schedule(factory.CreateTimer(10000, true)),
      services_(services),
      application_(services.application) {
    // The slide tick guards itself; every other handler reports what escapes it.
    NextImageTimer->SetOnTimer([this] { NextImageTimerTimer(); });
    NewFilesTimer->SetOnTimer([this] { Guarded([this] { NewFilesTimerTimer(); }); });
    Schedule->SetOnTimer([this] { Guarded([this] { ScheduleTimer(); }); });
    Guarded([this] { FormCreate(); });
}

void TMainFrm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        application_.ShowException(error.what());
    }
}

bool TMainFrm::CloseQuery() {
    try {
        FormClose();
        // Closing the main window ends the application.
        application_.Terminate();
        return true;
    } catch (const std::exception& error) {
        application_.ShowException(error.what());
        return false;
    }
}

}  // namespace orvessa
